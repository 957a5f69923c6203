/*
 * Builds the unlock card on the shared window code. load leaves the layout open so that each id
 * with an "icons" layer of its own gets a frame, in the given order, before closeLayout drops the
 * file. layOutRow then rewrites those frames into one row, and show moves the choice, its text and
 * the glow together. Pointer moves and presses choose through iconAt.
 */
#include "Game/Screens/HUDUnlockMessage.h"

#include <algorithm>
#include <string>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/TextKeys.h"
#include "Game/GameWindow.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/message";
// The icons not chosen stand back.
constexpr float kOtherIconAlpha = 0.45f;
constexpr float kIconGap = 16.0f;
// However many ids a level lists, an icon stays large enough to point at.
constexpr float kSmallestIcon = 24.0f;

base::WString IconPath(std::int32_t id) { return base::ToWide("icons/id" + std::to_string(id), base::kEncodingUtf8); }

base::WString CardText(std::int32_t id) { return LocalStrings::Instance()->getString(UnlockCardKey(id)); }

bool Holds(const KpFrameEntry& frame, float x, float y) {
  return x >= frame.x && x <= frame.x + frame.width && y >= frame.y && y <= frame.y + frame.height;
}

}  // namespace

HUDUnlockMessage::HUDUnlockMessage(const std::vector<std::int32_t>& ids)
    : textFont_(GameFontHandle(GameFont::kMain32b)), buttonFont_(GameFontHandle(GameFont::kMain80)) {
  // load rather than the loading constructor, which would close the layout before the icons are
  // read.
  load(kLayout);
  if (layout) {
    std::vector<base::WString> iconPaths;
    base::IgnoreResult(layout->ListImages(u"icons", false, iconPaths, false),
                       "the layout's layers are listed from memory");
    for (const std::int32_t id : ids) {
      const base::WString path = IconPath(id);
      // Only ids whose path is among the layers listed under "icons" get an icon; an id given
      // twice gets two.
      if (std::find(iconPaths.begin(), iconPaths.end(), path) == iconPaths.end()) continue;
      icons.push_back({id, std::unique_ptr<KpFrameEntry>(CreateFrameEntryFromPsd(*layout, path))});
    }
    closeLayout();
  }
  for (const auto& image : images)
    if (image->name == u"glow") glow_ = image.get();
  layOutRow();
  setFont(textFont_);
  setText(u"caption", LocalStrings::Instance()->getString(u"unlock_caption"));
  setText(u"button", LocalStrings::Instance()->getString(u"unlock_button"));
  if (hasCards()) show(icons.front().id);
}

HUDUnlockMessage::~HUDUnlockMessage() = default;

// The icons share the layout's one place: they stand side by side across the
// message's width, centred where that place is, each as large as the place
// or as the row leaves room for.
void HUDUnlockMessage::layOutRow() {
  if (icons.empty()) return;
  // The first icon's frame as read from the layout gives the place; its sizes are taken before the
  // loop overwrites that frame.
  const KpFrameEntry& place = *icons.front().frame;
  const auto message = anchors.find(u"message");
  const float rowWidth = message != anchors.end() ? message->second->width : place.width;
  const auto count = static_cast<float>(icons.size());
  // Message 400 wide, place 100: five icons get min(100, (400 - 64) / 5) = 67.2 and fill 400; two
  // get 100; thirty go below 0 and get 24, a row 1184 wide.
  const float size = std::max(std::min(place.width, (rowWidth - kIconGap * (count - 1.0f)) / count), kSmallestIcon);
  const float centreX = place.x + place.width / 2.0f;
  const float centreY = place.y + place.height / 2.0f;
  float left = centreX - (size * count + kIconGap * (count - 1.0f)) / 2.0f;
  for (const Icon& icon : icons) {
    icon.frame->x = left;
    icon.frame->y = centreY - size / 2.0f;
    icon.frame->width = size;
    icon.frame->height = size;
    left += size + kIconGap;
  }
}

void HUDUnlockMessage::show(std::int32_t id) {
  const auto icon = std::find_if(icons.begin(), icons.end(), [id](const Icon& i) { return i.id == id; });
  // iconAt's -1 lands here, so moving off the icons keeps the choice.
  if (icon == icons.end()) return;
  chosen = id;
  setText(u"message", CardText(id));
  if (!glow_) return;
  glow_->x = icon->frame->x + (icon->frame->width - glow_->width) / 2.0f;
  glow_->y = icon->frame->y + (icon->frame->height - glow_->height) / 2.0f;
}

std::int32_t HUDUnlockMessage::iconAt(std::int32_t x, std::int32_t y) const {
  for (const Icon& icon : icons)
    if (Holds(*icon.frame, static_cast<float>(x), static_cast<float>(y))) return icon.id;
  return -1;
}

void HUDUnlockMessage::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  show(iconAt(x, y));
}

base::WString HUDUnlockMessage::click(std::int32_t x, std::int32_t y) {
  // The base plays the click for any button; names other than "ok" fall through to the icons.
  if (HUDWindow::click(x, y) == u"ok") return u"ok";
  show(iconAt(x, y));
  return {};
}

// The icons, drawn at their size in the row, over the images and under the
// texts; the button's label stands out in the large font.
void HUDUnlockMessage::draw(render::Graphics& graphics) {
  drawImages(graphics);
  const DesignCentre centre = CentreOfDesign();
  for (const Icon& icon : icons) {
    const KpFrameEntry& frame = *icon.frame;
    // A picture that is missing or 0 wide is skipped, which also keeps the division below off 0.
    if (!frame.image || frame.image->GetWidth() <= 0) continue;
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, icon.id == chosen ? 1.0f : kOtherIconAlpha);
    // The icon's own size, then the window's zoom about the design's middle.
    const float iconScale = frame.width / static_cast<float>(frame.image->GetWidth());
    math::Transform2D placement;
    // The offset is divided by iconScale so that it survives the scaling: frame.x 100, design
    // centre 512, iconScale 0.5 and scale 1 give (100 - 512) / 0.5 * 0.5 + 512 = 100.
    placement.Translate((frame.x + offsetX - centre.x) / iconScale, (frame.y + offsetY - centre.y) / iconScale);
    placement.Scale(iconScale * scale, iconScale * scale);
    placement.Translate(centre.x, centre.y);
    graphics.DrawImage(frame.image).Transform2D(placement);
  }
  // Back to opaque, so the last icon's alpha does not fade the buttons.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  drawButtons(graphics);
  for (const auto& [anchor, text] : texts) {
    // Only "button" takes the large font here; "caption" gets it anyway from fontOf.
    setFont(anchor == u"button" ? buttonFont_ : textFont_);
    drawText(graphics, anchor, text);
  }
}
