/*
 * Builds a sprite definition from a layered image container or an XML element, turning each group
 * of kSpriteGroups into a list of frame entries that the definition owns, keyed by group name. All
 * three constructors lead to loadFromPsd, which walks the groups in order and replaces any frames
 * a group already held. The destructor deletes every frame and the single image. Only loadPsd
 * keeps its container, which picturesUnreadable consults later.
 */
#include "Game/Data/SpriteDef.h"

#include <tinyxml2.h>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"

namespace {

base::WString Wide(std::string_view text) { return base::ToWide(text, base::kEncodingUtf8); }

// A missing attribute reads as empty, which is how the element constructor tells that "psd" or
// "img" was not given.
std::string_view Attribute(const tinyxml2::XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

}  // namespace

// fromLayout_ is set even when the container cannot be opened; the groups then stay empty.
SpriteDef::SpriteDef(const base::WString& name) : name_(name), fromLayout_(true) { loadPsd(name); }

SpriteDef::SpriteDef(file::ImageContainer& container, const base::WString& group)
    : name_(u"kp/" + group), fromLayout_(true), imagePath_(name_) {
  loadFromPsd(container, group);
}

SpriteDef::SpriteDef(const tinyxml2::XMLElement& element)
    : name_(u"kp/" + Wide(Attribute(element, "psd"))),
      imagePath_(u"kp/" + Wide(Attribute(element, "img"))),
      imageFile_(Wide(Attribute(element, "img"))) {
  id_ = element.IntAttribute("id", 0);
  // Both "psd" and "img" may be given: the layout supplies the frames and the image is kept beside
  // them.
  if (!Attribute(element, "psd").empty()) {
    fromLayout_ = true;
    loadPsd(name_);
  }
  if (!Attribute(element, "img").empty()) {
    // Without an application no image is made and imageUnreadable_ stays false.
    if (framework::GameApplication* application = framework::GameApplication::Instance()) {
      // release() hands ownership to image_, which the destructor deletes.
      image_ = application->CreateImage(imagePath_, nullptr).release();
      imageUnreadable_ = image_ == nullptr;
    }
  }
}

bool SpriteDef::picturesUnreadable() const {
  return imageUnreadable_ || (container_ && container_->GetUnreadableImageCount() > 0);
}

SpriteDef::~SpriteDef() {
  // The frames of each group are raw owned pointers; container_ is freed by its unique_ptr after
  // this body.
  for (auto& [name, frames] : groups_) DeleteAllPointers(frames);
  delete image_;
}

void SpriteDef::loadPsd(const base::WString& path) {
  // reset takes ownership of the container FileManager opens; a null result leaves no groups.
  container_.reset(file::FileManager::Instance()->OpenImageContainer(path));
  if (container_) loadFromPsd(*container_, u"");
}

// The frames of a group are the layers directly inside it; layers of its
// sub-groups belong to those.
void SpriteDef::loadFromPsd(file::ImageContainer& container, const base::WString& subPath) {
  for (std::string_view group : kSpriteGroups) {
    base::WString path = subPath;
    // For subPath "a" and group "walk" the path is "a/walk"; with an empty subPath it is "walk",
    // and the root group "" lists subPath itself.
    if (!group.empty()) path = subPath.empty() ? Wide(group) : subPath + u"/" + Wide(group);
    std::vector<base::WString> entries;
    // The listing's result is ignored; the group gets whatever entries were listed.
    base::IgnoreResult(container.ListImages(path, false, entries, false), "the layout's layers are listed from memory");
    FrameList frames;
    for (const base::WString& entry : entries) frames.push_back(CreateFrameEntryFromPsd(container, entry));
    // operator[] creates the entry, so each of the 28 groups gets a key even without frames;
    // frames it held before are deleted before the new list takes their place.
    FrameList& slot = groups_[std::string(group)];
    DeleteAllPointers(slot);
    slot = std::move(frames);
  }
}

// Uses findGroup rather than group, so this const lookup never adds an entry; the first frame with
// that name wins.
KpFrameEntry* SpriteDef::findFrame(const base::WString& frameName, const std::string& group) const {
  const FrameList* frames = findGroup(group);
  if (!frames) return nullptr;
  for (KpFrameEntry* frame : *frames)
    if (frame->name == frameName) return frame;
  return nullptr;
}

const SpriteDef::FrameList* SpriteDef::findGroup(const std::string& name) const {
  const auto found = groups_.find(name);
  return found == groups_.end() ? nullptr : &found->second;
}

void DeleteAllSpriteDefs(std::vector<SpriteDef*>& list) { DeleteAllPointers(list); }
