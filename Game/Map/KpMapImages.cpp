/*
 * Builds and owns the entries the map draws. load turns each top-level layer of a level's layout
 * into an entry and collects its decoration points. addSpots appends an entry per build spot with
 * a row of marker entries. frames_ owns every entry, including those listed again in spotFrames_
 * and each spot's markers. load sorts once at its end, so entries that addSpots appends stay last
 * until sortFrames runs again.
 */
#include "Game/Map/KpMapImages.h"

#include <algorithm>
#include <string>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/LevelNumbers.h"
#include "Game/Map/KpMapEffect.h"

namespace {

// The slashes on both sides make the search match a whole folder, so a text that begins with
// kp/data/ falls to the prefix branch.
constexpr std::string_view kDataPrefix = "kp/data/";
constexpr std::string_view kDataFolder = "/kp/data/";
// Markers stand in a row this far apart, their centre this far under the
// spot's.
constexpr float kMarkerSpacing = 33.0f;
constexpr float kMarkerDrop = 25.0f;
constexpr float kMarkerDepth = 30.0f;
constexpr int kSpotSortKey = -1;

// A picture the resources lack leaves null, which WidthOf, HeightOf and spotPicturesProblem
// handle.
render::Image* ResourceImage(const char16_t* sprite, const char16_t* frame) {
  return KpResources::Instance()->findImage(sprite, frame);
}

SpotPictures ResourcePictures() {
  SpotPictures pictures;
  pictures.plain = ResourceImage(u"kp/spots", u"spots/s");
  pictures.gold = ResourceImage(u"kp/spots", u"spots/g");
  pictures.premium = ResourceImage(u"kp/spots", u"spots/p");
  pictures.radiusBoost = ResourceImage(u"kp/ui", u"ui/radius_boost");
  pictures.powerBoost = ResourceImage(u"kp/ui", u"ui/power_boost");
  return pictures;
}

float WidthOf(const render::Image* image) { return image ? static_cast<float>(image->GetWidth()) : 0.0f; }
float HeightOf(const render::Image* image) { return image ? static_cast<float>(image->GetHeight()) : 0.0f; }

}  // namespace

std::string LevelLayoutPath(std::string_view text) {
  std::string levelImageText(text);
  std::replace(levelImageText.begin(), levelImageText.end(), '\\', '/');
  const std::size_t found = levelImageText.rfind(kDataFolder);
  // Example: C:\work\kp\data\levels\a.psd becomes C:/work/kp/data/levels/a.psd above and returns
  // kp/data/levels/a.psd.
  if (found != std::string::npos) return std::string(kDataPrefix) + levelImageText.substr(found + kDataFolder.size());
  if (!levelImageText.starts_with(kDataPrefix))
    QL_LOG(u"The level's picture '%s' does not lie under kp/data/\n")
        .AddArg(base::ToWide(levelImageText, base::kEncodingUtf8));
  // The clamp keeps substr in range for a text shorter than the prefix: kp/data/x.psd keeps x.psd,
  // and kp/d becomes plain kp/data/.
  const std::size_t cut = std::min(levelImageText.size(), kDataPrefix.size());
  return std::string(kDataPrefix) + levelImageText.substr(cut);
}

base::WString LayoutFolderOf(const std::string& path) {
  return file::StripTrailingSlashes(file::GetFolderWithoutDrive(base::ToWide(path, base::kEncodingUtf8)));
}

// The income icon comes from the application, not the resources. incomeImage_ owns it, and
// pictures_.income only points at it. Without an application it stays null and is logged.
KpMapImages::KpMapImages() : KpMapImages(ResourcePictures()) {
  if (framework::GameApplication* application = framework::GameApplication::Instance())
    incomeImage_ = application->CreateImage(u"kp/data/context/small_icons/income", nullptr);
  if (!incomeImage_) QL_LOG(u"The picture 'kp/data/context/small_icons/income' is missing\n");
  pictures_.income = incomeImage_.get();
}

KpMapImages::KpMapImages(const SpotPictures& pictures) : pictures_(pictures) {}

// spotFrames_ and the spots' markers only repeat entries of frames_, so deleting frames_ alone
// frees each entry once.
KpMapImages::~KpMapImages() { DeleteAllPointersAndFree(frames_); }

base::WString KpMapImages::load(const std::string& path, int episodeIndex, std::vector<KpMapEffect*>& mapEffects) {
  const base::WString folder = LayoutFolderOf(path);
  const std::unique_ptr<file::ImageContainer> layout(file::FileManager::Instance()->OpenImageContainer(folder));
  std::vector<base::WString> names;
  // A layout that fails to open leaves names empty, so the early return keeps the null layout from
  // being used below.
  if (layout)
    base::IgnoreResult(layout->ListImages(u"", false, names, false), "the layout's layers are listed from memory");
  if (names.empty()) {
    QL_LOG(u"The level's layout '%s' cannot be opened or has no layers\n").AddArg(folder);
    return u"the map's layout " + folder + u" is missing, cannot be read or has no layers";
  }
  layout->ReadPicturesWhole();
  for (const base::WString& name : names) {
    KpFrameEntry* entry = CreateFrameEntryFromPsd(*layout, name);
    entry->bottom = entry->y + entry->height;
    frames_.push_back(entry);
  }
  ReadMapEffects(*layout, episodeIndex, mapEffects);
  sortFrames();
  // The entries and decoration points stay added even when pictures could not be read; only the
  // returned text reports it.
  if (const int unreadable = layout->GetUnreadableImageCount(); unreadable > 0) {
    QL_LOG(u"The level's layout '%s' has %d pictures that could not be read\n").AddArg(folder).AddArg(unreadable);
    return u"the map's layout " + folder + u" has pictures that could not be read";
  }
  return {};
}

base::WString KpMapImages::spotPicturesProblem() const {
  const std::pair<const char16_t*, const render::Image*> pictures[] = {
      {u"spots/s of kp/spots", pictures_.plain},          {u"spots/g of kp/spots", pictures_.gold},
      {u"spots/p of kp/spots", pictures_.premium},        {u"ui/radius_boost of kp/ui", pictures_.radiusBoost},
      {u"ui/power_boost of kp/ui", pictures_.powerBoost}, {u"kp/data/context/small_icons/income", pictures_.income}};
  for (const auto& [name, picture] : pictures)
    if (!picture) return base::WString(u"the picture ") + name + u" of the build spots is missing or cannot be read";
  return {};
}

void KpMapImages::addSpots(KpSpotList& spots, const std::function<bool(const base::WString& entryName)>& isOwned) {
  for (std::size_t n = 0; n < spots.size(); ++n) {
    KpSpot& spot = *spots[n];
    auto* entry = new KpFrameEntry;
    // The index makes the name: the fourth spot, n = 3, is "#3", and that is the name isOwned is
    // asked about.
    entry->name = u"#" + base::ToWide(std::to_string(n), base::kEncodingUtf8);
    entry->z = kSpotSortKey;
    const bool owned = isOwned(entry->name);
    // A bought spot is opened and shows the plain picture whatever its type.
    if (owned) spot.open = true;
    entry->image = owned ? pictures_.plain : pictureOf(spot);
    entry->width = WidthOf(entry->image);
    entry->height = HeightOf(entry->image);
    // A spot at x 100 with a 40-wide picture starts at x 80; a missing picture gives width 0 and
    // puts the corner on the spot's point.
    entry->x = static_cast<float>(TruncateToInt(spot.x - entry->width * 0.5f));
    entry->y = static_cast<float>(TruncateToInt(spot.y - entry->height * 0.5f));
    entry->bottom = entry->y + entry->height;
    entry->spot = &spot;
    spotFrames_.push_back(entry);
    frames_.push_back(entry);
    addMarkers(spot, *entry);
  }
}

render::Image* KpMapImages::pictureOf(const KpSpot& spot) const {
  switch (spot.type) {
    case KpSpot::kGold: return pictures_.gold;
    case KpSpot::kPremium: return pictures_.premium;
    default: return pictures_.plain;
  }
}

void KpMapImages::addMarkers(KpSpot& spot, const KpFrameEntry& spotEntry) {
  const std::pair<const char*, render::Image*> kinds[] = {
      {"radius_mult", pictures_.radiusBoost}, {"damage_mult", pictures_.powerBoost}, {"income_mult", pictures_.income}};
  for (const auto& [property, image] : kinds) {
    // A property the spot lacks reads as 0 and so shows its marker too.
    if (spot.properties->getFloat(property) == 1.0f) continue;
    auto* marker = new KpFrameEntry;
    marker->name = u"##";
    marker->z = kSpotSortKey;
    marker->image = image;
    marker->width = WidthOf(image);
    marker->height = HeightOf(image);
    frames_.push_back(marker);
    spot.markers.push_back(marker);
  }
  // The guard gives 0 gaps for an empty row instead of wrapping the unsigned count.
  const float gaps = static_cast<float>(std::max<std::size_t>(spot.markers.size(), 1) - 1);
  const float centreX = spotEntry.x + spotEntry.width * 0.5f;
  for (std::size_t i = 0; i < spot.markers.size(); ++i) {
    KpFrameEntry& marker = *spot.markers[i];
    // The row is centred on the spot: three markers under a spot centred at x 100 stand at 67, 100
    // and 133.
    marker.x = static_cast<float>(
        TruncateToInt(centreX - gaps * kMarkerSpacing * 0.5f + static_cast<float>(i) * kMarkerSpacing));
    marker.y = spotEntry.y + spotEntry.height * 0.5f + kMarkerDrop;
    marker.bottom = marker.y + kMarkerDepth;
  }
}

// Stable, so entries that FrameEntryZLess does not order keep the order they were appended in.
void KpMapImages::sortFrames() { std::stable_sort(frames_.begin(), frames_.end(), FrameEntryZLess); }

KpFrameEntry* KpMapImages::spotAt(int x, int y) const {
  for (KpFrameEntry* entry : spotFrames_) {
    if (!entry->visible) continue;
    const float dx = static_cast<float>(x) - (entry->x + entry->width * 0.5f);
    const float dy = static_cast<float>(y) - (entry->y + entry->height * 0.5f);
    // Squared distances avoid a root, and the edge counts: a centre 24 across and 32 down from the
    // point is exactly 40 away and hits.
    if (dx * dx + dy * dy <= kSpotHitRadius * kSpotHitRadius) return entry;
  }
  return nullptr;
}
