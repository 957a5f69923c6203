#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Base/Singletone.h"
#include "Core/Base/WString.h"

namespace tinyxml2 {
class XMLElement;
}
namespace render {
class Image;
}

class KpFrameEntry;
class SpriteDef;

// The sprite definitions of the game, loaded once and shared by everything
// that plays them. Owns them in creation order.
class KpResources : public base::Singletone<KpResources> {
 public:
  KpResources() = default;
  ~KpResources() override;

  // The definition of that name, built (and kept, even when nothing loads)
  // on first request.
  SpriteDef* getSprite(const base::WString& name);
  // Null when no definition has the name.
  SpriteDef* findSprite(const base::WString& name) const;
  // The definition of the element's "psd" layout and "img" image; null when
  // it names neither.
  SpriteDef* spriteFromXml(const tinyxml2::XMLElement& element);
  // One definition per group directly under the layout's root. False when
  // the layout cannot be opened, has no groups, or a picture of it could not
  // be loaded.
  bool loadFolder(const base::WString& path);
  // The layouts of every unit, tower and shared map picture not read yet,
  // in the order the map loads them. Their atlases are filled when first
  // drawn, or ahead.
  void loadSharedLayouts();
  // Reads the shared layouts one at a time, at least one a call, until the
  // clock reads until (platform::ReadCounter): no screen before a level
  // shows them, so the menus read them in their idle share. True once all
  // are read.
  bool loadSharedLayoutsAhead(std::uint64_t until);
  bool sharedLayoutsLoaded() const;
  // Fills the shared layouts' atlases a part at a time until the clock reads
  // until (platform::ReadCounter): every level draws them, so the player
  // need not wait for them on the click that starts one. True once all are
  // filled (or shown to be damaged, which the log says).
  bool fillSharedAtlasesAhead(std::uint64_t until);
  // Why the shared layouts cannot be drawn whole, read now as far as the
  // menus left them: one of them cannot be read, or an atlas of theirs.
  // Every level draws them: a level played without them showed its units,
  // towers or spots as nothing. Empty when all are read whole.
  base::WString sharedPicturesProblem();
  // The picture of the sprite's frame; null, logged, when either is missing.
  render::Image* findImage(const base::WString& spriteName, const base::WString& frameName) const;
  KpFrameEntry* findFrame(const base::WString& spriteName, const base::WString& frameName,
                          const std::string& group) const;
  void clear();

  const std::vector<SpriteDef*>& sprites() const { return sprites_; }

 private:
  void loadNextSharedLayout();
  void noteAtlasesOf(const SpriteDef& sprite, const base::WString& layout);

  // A picture that stands for an atlas of a shared layout.
  struct SharedAtlas {
    render::Image* picture;
    base::WString layout;
  };

  std::vector<SpriteDef*> sprites_;
  std::size_t sharedLayoutsRead_ = 0;
  // The shared layouts that could not be read whole.
  std::vector<base::WString> unreadableLayouts_;
  // Each atlas of the shared layouts once, and how many of them, from the
  // first, are filled.
  std::vector<SharedAtlas> sharedAtlases_;
  std::size_t atlasesFilled_ = 0;
};
