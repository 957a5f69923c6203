/*
 * Builds buttons from a layout's button groups and handles their hover, press and drawing. Each
 * subgroup under "button" names a style and a button. The style's shared normal and over images
 * are placed on the group's pos layer, and an optional label layer gives the text box.
 * LoadButtonList makes one button per subgroup, with its localized label and font. ClickButtonList
 * returns the name of the first button under the point and plays the click sound. A button missing
 * a required layer is marked malformed and is then neither hit nor drawn.
 */
#include "Game/Screens/HUDButton.h"

#include <cmath>
#include <string>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Base/TextTokenizer.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"

namespace {

// The subgroup "<style>_<name>[_...]", cut at every '_', each piece trimmed
// of blanks and tabs, empty pieces skipped.
std::vector<base::WString> SubgroupTokens(const base::WString& subgroup) {
  TextTokenizer tokenizer(base::ToNarrow(subgroup, base::kEncodingUtf8), '_', true);
  std::vector<base::WString> tokens;
  std::string token;
  while (tokenizer.NextToken(&token)) tokens.push_back(base::ToWide(token, base::kEncodingUtf8));
  return tokens;
}

// The style's shared image, drawn at the button's own place.
std::unique_ptr<KpFrameEntry> StyleFrame(file::ImageContainer& layout, const base::WString& stylePath,
                                         const base::ImageInfo* pos) {
  auto frame = std::make_unique<KpFrameEntry>();
  // The style image is first placed at the style layer's own rectangle; pos, when present, then
  // overrides it, so one style image serves every button of that style.
  PlaceFrameOnPsdLayer(*frame, layout, stylePath);
  // Cuts whatever name the placement left down to its base name, without extension.
  frame->name = file::GetNameWithoutExtension(frame->name);
  if (pos) {
    frame->x = pos->rect.x;
    frame->y = pos->rect.y;
    frame->width = pos->rect.width;
    frame->height = pos->rect.height;
  }
  return frame;
}

GameFont LabelFont(ButtonFonts fonts, const base::WString& subgroup) {
  // kAllLarge gives every label the large font, and the b2_play subgroup always gets it; every
  // other label gets kMain42c.
  if (fonts == ButtonFonts::kAllLarge || subgroup == u"b2_play") return GameFont::kMain80;
  return GameFont::kMain42c;
}

}  // namespace

// The default font is kMain32a; LoadButton replaces it for each label.
HUDButton::HUDButton() : font(GameFontHandle(GameFont::kMain32a)) {}

HUDButton::~HUDButton() = default;

HUDButtonOver::HUDButtonOver(file::ImageContainer& layout, const base::WString& subgroup) {
  const std::vector<base::WString> tokens = SubgroupTokens(subgroup);
  // With subgroup "b1_play", style is "b1" and name is "play"; a subgroup without '_' leaves name
  // at its default.
  const base::WString style = tokens.empty() ? base::WString() : tokens[0];
  if (tokens.size() > 1) name = tokens[1];

  const base::WString group = u"button/" + subgroup;
  const base::ImageInfo* pos = layout.FindImageInfo(group + u"/pos");
  // Without a label layer, hasLabel stays false and draw shows no text even when a label string is
  // set.
  if (const base::ImageInfo* labelLayer = layout.FindImageInfo(group + u"/label")) {
    hasLabel = true;
    labelX = labelLayer->rect.x;
    labelY = labelLayer->rect.y;
    labelWidth = labelLayer->rect.width;
    labelHeight = labelLayer->rect.height;
  }
  const base::WString normalPath = u"button/" + style + u"_normal";
  const base::WString overPath = u"button/" + style + u"_over";
  // When pos is null, the frames keep the style layer's own rectangle, and the check below marks
  // the button malformed.
  normalFrame = StyleFrame(layout, normalPath, pos);
  overFrame = StyleFrame(layout, overPath, pos);

  // Each missing layer is logged on its own line, so one button can log up to three.
  for (const base::WString& required : {group + u"/pos", normalPath, overPath}) {
    if (layout.FindImageInfo(required)) continue;
    QL_LOG(u"Button '%s' of '%s' lacks the layer '%s' and is left out\n")
        .AddArg(subgroup)
        .AddArg(layout.GetPath())
        .AddArg(required);
    malformed = true;
  }
}

HUDButtonOver::~HUDButtonOver() = default;

// The over image shows while the button is pressed, not while it is hovered; hover drives only the
// zoom.
const KpFrameEntry& HUDButtonOver::currentFrame() const { return pressed ? *overFrame : *normalFrame; }

bool HUDButtonOver::contains(std::int32_t x, std::int32_t y) {
  if (!enabled || malformed) return false;
  const KpFrameEntry& frame = currentFrame();
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  // The hit box moves horizontally with shiftX but ignores scale, and its edges count as inside on
  // every side.
  return px >= frame.x + shiftX && px <= frame.x + frame.width + shiftX && py >= frame.y &&
         py <= frame.y + frame.height;
}

// A press counts only when it starts on the button; any release clears it, wherever it lands.
void HUDButtonOver::onMouseDown(std::int32_t x, std::int32_t y) { pressed = contains(x, y) ? 1 : 0; }

void HUDButtonOver::onMouseUp(std::int32_t, std::int32_t) { pressed = 0; }

void HUDButtonOver::onMouseMove(std::int32_t x, std::int32_t y) { hover = contains(x, y) ? 1 : 0; }

void HUDButtonOver::update(float dt) {
  HUDButton::update(dt);
  // The hover zoom feeds scale, which draw applies to both the image and the label.
  scale = StepHoverZoom(scale, hover, dt);
}

void HUDButtonOver::draw(render::Graphics& graphics) {
  if (!enabled || malformed) return;
  const KpFrameEntry& frame = currentFrame();
  if (frame.image) {
    auto image = graphics.DrawImage(frame.image);
    image->anchorX = render::kAnchorCenter;
    image->anchorY = render::kAnchorMiddle;
    math::Transform2D place;
    place.Scale(scale, scale);
    // Scaling before translating zooms the image about its centre, which the centre anchors put at
    // the origin.
    place.Translate(frame.x + frame.width * 0.5f + shiftX, frame.y + frame.height * 0.5f);
    image.Transform2D(place);
  }
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  if (font && font->IsLoaded()) graphics.SetFont(font.Get());
  if (!hasLabel || label.empty()) return;
  auto text = graphics.DrawText(label);
  text->anchorX = render::kAnchorCenter;
  text->anchorY = render::kAnchorMiddle;
  // Whole pixels keep the glyphs sharp.
  math::Transform2D place;
  place.Scale(scale, scale);
  place.Translate(std::floor(labelX + labelWidth * 0.5f + shiftX), std::floor(labelY + labelHeight * 0.5f));
  text.Transform2D(place);
}

std::vector<base::WString> ButtonSubgroups(file::ImageContainer& layout) {
  std::vector<base::WString> subgroups;
  base::IgnoreResult(layout.ListFolders(u"button", subgroups, true), "the layout's layers are listed from memory");
  return subgroups;
}

std::unique_ptr<HUDButtonOver> LoadButton(file::ImageContainer& layout, const base::WString& subgroup,
                                          ButtonFonts fonts) {
  auto button = std::make_unique<HUDButtonOver>(layout, subgroup);
  // The subgroup itself is the label's string key, so "b1_play" looks up "b1_play".
  button->label = LocalStrings::Instance()->getString(subgroup);
  button->font = GameFontHandle(LabelFont(fonts, subgroup));
  return button;
}

HUDButtonList LoadButtonList(file::ImageContainer& layout, ButtonFonts fonts) {
  HUDButtonList buttons;
  // Malformed buttons stay in the list; they simply never hit or draw.
  for (const base::WString& subgroup : ButtonSubgroups(layout)) buttons.push_back(LoadButton(layout, subgroup, fonts));
  return buttons;
}

// Buttons are tried in list order, and the first under the point wins; a miss returns an empty
// name.
base::WString ClickButtonList(const HUDButtonList& buttons, std::int32_t x, std::int32_t y) {
  for (const auto& button : buttons) {
    if (!button->contains(x, y)) continue;
    w4::SoundTags::Instance()->Play(kClickSoundTag);
    return button->name;
  }
  return {};
}
