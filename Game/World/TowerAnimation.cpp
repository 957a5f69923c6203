/*
 * Looks up a tower tier's sprite frames by group and the rate they play at. Frames is the path the
 * counting and indexed lookups take. A missing or empty group there yields one shared empty list
 * and a single log line for each tier id and group, tracked in a static set for the whole run.
 * OptionalMarker reads the group directly, so it never logs.
 */
#include "Game/World/TowerAnimation.h"

#include <cmath>
#include <set>
#include <utility>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/SpriteDef.h"
#include "Game/Data/SpriteExtent.h"

namespace {

// Each gap is worth one line, not one per frame.
bool FirstReport(int protoId, const std::string& group) {
  // Shared by all towers and never cleared, so each gap is logged once per run.
  static std::set<std::pair<int, std::string>> reported;
  return reported.emplace(protoId, group).second;
}

}  // namespace

int TowerAnimation::directionOf(float angle) {
  constexpr float kSectorDegrees = 360.0f / kDirections;
  // Sectors count down from the last. With 11.25-degree sectors, an angle of 0 gives 31 and 22.5
  // gives 29. An angle of 360 would give -1 and is taken as 31.
  const int index = kDirections - 1 - static_cast<int>(std::floor(angle / kSectorDegrees));
  return index < 0 ? kDirections - 1 : index;
}

TowerAnimation::TowerAnimation(const KpProto& tierProto) : proto_(tierProto), fps_(tierProto.fps) {
  // A rate of 0 or below, or NaN, would make seconds divide by it, so kDefaultFps replaces it.
  if (fps_ > 0.0f) return;
  fps_ = kDefaultFps;
  if (FirstReport(proto_.id, "fps"))
    QL_LOG(u"Tower %d plays at %f frames per second; it plays at 20\n").AddArg(proto_.id).AddArg(proto_.fps);
}

const std::vector<KpFrameEntry*>* TowerAnimation::find(const std::string& group) const {
  return proto_.sprite ? proto_.sprite->findGroup(group) : nullptr;
}

const std::vector<KpFrameEntry*>& TowerAnimation::frames(const std::string& group) const {
  static const std::vector<KpFrameEntry*> kNone;
  const std::vector<KpFrameEntry*>* list = find(group);
  if (list && !list->empty()) return *list;
  if (FirstReport(proto_.id, group))
    QL_LOG(u"Tower %d has no frames in the sprite group '%s'; they are not shown\n")
        .AddArg(proto_.id)
        .AddArg(base::ToWide(group, base::kEncodingUtf8));
  return kNone;
}

const KpFrameEntry* TowerAnimation::frameAtOrLast(const std::string& group, std::size_t index) const {
  return FrameAtOrLast(frames(group), index);
}

const KpFrameEntry* TowerAnimation::frameAt(const std::string& group, std::size_t index) const {
  const std::vector<KpFrameEntry*>& list = frames(group);
  // An empty list, as frames gives for a missing group, makes every index past the end.
  return index < list.size() ? list[index] : nullptr;
}

const KpFrameEntry* TowerAnimation::optionalMarker(const std::string& group) const {
  const std::vector<KpFrameEntry*>* list = find(group);
  return list && !list->empty() ? list->front() : nullptr;
}
