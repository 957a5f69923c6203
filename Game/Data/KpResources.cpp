/*
 * Keeps a registry of sprite definitions, made by name, from a row's psd and img attributes, or
 * one per folder of a layered layout. The shared layouts are loaded one at a time in list order,
 * either all at once or within a counter deadline. Each loaded layout records the distinct texture
 * atlases of its frames, which are then filled in the same incremental way. sharedPicturesProblem
 * forces both steps and reports the first failure.
 */
#include "Game/Data/KpResources.h"

#include <tinyxml2.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/SpriteDef.h"
#include "Platform/Clock.h"

KpResources::~KpResources() { clear(); }

SpriteDef* KpResources::getSprite(const base::WString& name) {
  // A linear search by name; a miss makes an empty definition of that name, so getSprite never
  // returns null.
  if (SpriteDef* found = findSprite(name)) return found;
  sprites_.push_back(new SpriteDef(name));
  return sprites_.back();
}

SpriteDef* KpResources::findSprite(const base::WString& name) const {
  for (SpriteDef* sprite : sprites_)
    if (sprite->name() == name) return sprite;
  return nullptr;
}

// A cached definition is reused only when both its layout and its image
// match: a request naming only a layout must not get a definition that also
// carries an image, nor one naming only an image the definition of another
// image. Definitions of shared layout groups carry no image, so a layout
// named alone finds them.
SpriteDef* KpResources::spriteFromXml(const tinyxml2::XMLElement& element) {
  const char* psd = element.Attribute("psd");
  const char* img = element.Attribute("img");
  const std::string_view layout = psd ? psd : "";
  const std::string_view image = img ? img : "";
  if (layout.empty() && image.empty()) return nullptr;
  // psd "towers/dart" with no img gives the name "kp/towers/dart" and an empty image file, which
  // matches only a cached definition that has no image.
  const base::WString name = u"kp/" + base::ToWide(layout, base::kEncodingUtf8);
  const base::WString imageFile = base::ToWide(image, base::kEncodingUtf8);
  for (SpriteDef* sprite : sprites_)
    if (sprite->name() == name && sprite->imageFile() == imageFile) return sprite;
  sprites_.push_back(new SpriteDef(element));
  return sprites_.back();
}

bool KpResources::loadFolder(const base::WString& path) {
  const std::unique_ptr<file::ImageContainer> layout(file::FileManager::Instance()->OpenImageContainer(path));
  if (!layout) return false;
  std::vector<base::WString> groups;
  base::IgnoreResult(layout->ListFolders(u"", groups, true), "the layout's layers are listed from memory");
  for (const base::WString& group : groups) sprites_.push_back(new SpriteDef(*layout, group));
  // The definitions stay registered even when this returns false, whether the layout had no groups
  // or at least one image that could not be read.
  return !groups.empty() && layout->GetUnreadableImageCount() == 0;
}

namespace {

constexpr const char16_t* kSharedLayouts[] = {u"kp/units/t1units",    u"kp/units/t2units", u"kp/units/t3units",
                                              u"kp/towers/artillery", u"kp/towers/dart",   u"kp/towers/cannon",
                                              u"kp/towers/support",   u"kp/data/ui_parts"};

}  // namespace

void KpResources::loadSharedLayouts() {
  while (!sharedLayoutsLoaded()) loadNextSharedLayout();
}

bool KpResources::loadSharedLayoutsAhead(std::uint64_t until) {
  if (sharedLayoutsLoaded()) return true;
  do {
    // The do-while loads at least one layout per call, even when until has already passed.
    loadNextSharedLayout();
  } while (!sharedLayoutsLoaded() && platform::ReadCounter() < until);
  return sharedLayoutsLoaded();
}

bool KpResources::sharedLayoutsLoaded() const { return sharedLayoutsRead_ == std::size(kSharedLayouts); }

void KpResources::loadNextSharedLayout() {
  // The index advances before loading, so a failing layout is logged once and not tried again.
  const base::WString layout = kSharedLayouts[sharedLayoutsRead_++];
  const std::size_t first = sprites_.size();
  if (!loadFolder(layout)) {
    QL_LOG(u"The sprites' layout '%s' is missing or has pictures that could not be loaded\n").AddArg(layout);
    unreadableLayouts_.push_back(layout);
  }
  for (std::size_t i = first; i < sprites_.size(); ++i) noteAtlasesOf(*sprites_[i], layout);
}

// The world draws these sprites and picks none by its pixels, so their
// atlases keep no hit mask.
void KpResources::noteAtlasesOf(const SpriteDef& sprite, const base::WString& layout) {
  for (const auto& [group, frames] : sprite.groups()) {
    for (const KpFrameEntry* frame : frames) {
      render::Image* image = frame->image;
      if (!image || !image->GetTexture()) continue;
      // Frames share an atlas; one of its pictures stands for it.
      const auto sameAtlas = [image](const SharedAtlas& atlas) {
        return atlas.picture->GetTexture() == image->GetTexture();
      };
      // Atlases are told apart by texture, so each texture is recorded once, through the first
      // frame that shows it.
      if (std::any_of(sharedAtlases_.begin(), sharedAtlases_.end(), sameAtlas)) continue;
      // The no-hit-mask request is made only while the picture still waits for its pixels.
      if (image->WaitsForPixels()) image->KeepNoHitMask();
      sharedAtlases_.push_back({image, layout});
    }
  }
}

bool KpResources::fillSharedAtlasesAhead(std::uint64_t until) {
  // Atlases are filled only after every shared layout has loaded, since each later layout can add
  // to the list.
  if (!sharedLayoutsLoaded()) return false;
  while (atlasesFilled_ < sharedAtlases_.size()) {
    // A failed fill returns false at once and leaves the counter on that atlas, so the next call
    // tries it again.
    if (!sharedAtlases_[atlasesFilled_].picture->FillAhead(until)) return false;
    ++atlasesFilled_;
    // The deadline is checked after each atlas, so every call attempts at least one atlas.
    if (platform::ReadCounter() >= until) break;
  }
  return atlasesFilled_ == sharedAtlases_.size();
}

base::WString KpResources::sharedPicturesProblem() {
  loadSharedLayouts();
  if (!unreadableLayouts_.empty())
    return u"the sprites' layout " + unreadableLayouts_.front() + u" is missing or has pictures that could not be read";
  for (const SharedAtlas& atlas : sharedAtlases_)
    if (!atlas.picture->FillNow()) return u"an atlas of the sprites' layout " + atlas.layout + u" cannot be read";
  return {};
}

render::Image* KpResources::findImage(const base::WString& spriteName, const base::WString& frameName) const {
  const KpFrameEntry* entry = findFrame(spriteName, frameName, "");
  // Logs both a missing entry and an entry without an image; either way the result is null.
  if (!entry || !entry->image) QL_LOG(u"The picture '%s' of '%s' is missing\n").AddArg(frameName).AddArg(spriteName);
  return entry ? entry->image : nullptr;
}

KpFrameEntry* KpResources::findFrame(const base::WString& spriteName, const base::WString& frameName,
                                     const std::string& group) const {
  const SpriteDef* sprite = findSprite(spriteName);
  return sprite ? sprite->findFrame(frameName, group) : nullptr;
}

void KpResources::clear() {
  // The atlas records point at frame images, so they are dropped before the definitions are
  // deleted; zeroing the counters lets the shared layouts load again.
  sharedAtlases_.clear();
  atlasesFilled_ = 0;
  unreadableLayouts_.clear();
  sharedLayoutsRead_ = 0;
  DeleteAllSpriteDefs(sprites_);
}
