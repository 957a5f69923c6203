#include "Game/Screens/HUDModalInput.h"

#include <string>
#include <utility>
#include <vector>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/Profiles.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenReturnMarkers.h"
#include "Game/Screens/ControlKeys.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ProfileNameText.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/mm";
constexpr std::int32_t kBackspace = 8;
// What Ctrl+A types: the input turns a letter held with Control into its
// control character, so that the field's shortcut arrives with the typing.
constexpr std::int32_t kSelectAll = 1;
constexpr float kTextIndent = 15.0f;
// Selected text stands on the ember blue of the screens' highlights.
constexpr float kSelectionColour[4] = {95.0f / 255.0f, 211.0f / 255.0f, 1.0f, 0.45f};

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

std::vector<base::WString> StoredNames() { return file::Profiles::Instance()->GetProfileNames(); }

bool NameAskedForByMainMenu(const KpMap& map) {
  return map.nameReturnMarker == u"mmenu" || map.nameReturnMarker == u"shop";
}

// From here on the input is deleted: only the map is touched.
void ConfirmName(KpMap& map) {
  HUD& hud = *map.hud;
  const base::WString name = map.profileNameInput;
  if (map.screenState == kScreenProfileRename)
    map.profile->renameCurrentProfile(name);
  else
    map.profile->createProfile(name);
  hud.closeTopWindow();
  map.profileNameInput.clear();
  // A new player asked for a name on the way to play or to the shop goes on there.
  if (map.nameReturnMarker == u"mmenu") {
    hud.closeTopWindow();
    hud.openEpisodeSelect();
  } else if (map.nameReturnMarker == u"shop") {
    hud.closeTopWindow();
    hud.openShop(0);
    ShopReturnMarker = u"mmenu";
  } else {
    map.screenState = kScreenProfiles;
  }
  hud.refreshTopWindow();
}

void CancelRename(KpMap& map) {
  map.profileNameInput.clear();
  map.hud->closeTopWindow();
  map.screenState = kScreenProfiles;
}

}  // namespace

HUDModalInput::HUDModalInput(KpMap& map) : HUDButtonListWindow(kLayout, ButtonFonts::kPlayLarge), map_(map) {
  drawLayer = 1;
  if (buttonList.size() < 2)
    QL_LOG(u"Layout '%s' needs a cancel and an OK button; names cannot be confirmed\n").AddArg(kLayout);
  const std::vector<base::WString> names = StoredNames();
  if (map_.screenState == kScreenProfileCreate) {
    text_ = Text(u"default_player") + base::ToWide(std::to_string(names.size()), base::kEncodingUtf8);
  } else if (map_.screenState == kScreenProfileRename && map_.profile) {
    text_ = profile_name_text::Editable(map_.profile->getDisplayName());
  }
  for (const auto& image : images)
    if (image->name == u"input") field_ = image.get();
  if (!field_) QL_LOG(u"Layout '%s' has no name field 'input'; the name is typed unseen\n").AddArg(kLayout);
  HUDWindow::setText(u"caption", Text(u"profile_edit_caption"));
  changeText(text_);
  selected_ = !text_.empty();
}

bool HUDModalInput::canConfirm() const { return profile_name_text::IsFreshName(text_, StoredNames()); }

void HUDModalInput::changeText(base::WString text) {
  text_ = std::move(text);
  map_.profileNameInput = text_;
  if (buttonList.size() > 1) buttonList[1]->enabled = canConfirm();
}

void HUDModalInput::update(float dt) {
  HUDButtonListWindow::update(dt);
  takeGamePointer();
}

// The cursor always shows: the field is the only place that takes keys.
void HUDModalInput::draw(render::Graphics& graphics) {
  HUDButtonListWindow::draw(graphics);
  if (!field_) return;
  if (render::Font* textFont = LoadedGameFont(GameFont::kMain42c)) graphics.SetFont(textFont);
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  const base::WString inFont = graphics.GetFont() ? profile_name_text::InFont(text_, *graphics.GetFont()) : text_;
  // The draw keeps a reference to its text until it ends.
  const base::WString shown = inFont + u"|";
  const float left = field_->x + kTextIndent;
  const float middle = field_->y + field_->height / 2.0f;
  if (selected_ && graphics.GetFont()) {
    render::Font& textFont = *graphics.GetFont();
    const float height = textFont.GetSize();
    graphics.SetColorRGBA(kSelectionColour[0], kSelectionColour[1], kSelectionColour[2], kSelectionColour[3]);
    graphics.FillRect({left, middle - height / 2.0f, textFont.MeasureLineWidth(inFont), height});
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  }
  auto drawn = graphics.DrawText(shown);
  drawn->anchorX = render::kAnchorLeft;
  drawn->anchorY = render::kAnchorMiddle;
  drawn.Translate2D(left, middle);
}

// A character the fonts cannot draw would show as nothing in the name.
void HUDModalInput::onChar(std::int32_t character) {
  if (character == kSelectAll) {
    selected_ = !text_.empty();
    return;
  }
  const base::WString kept = selected_ ? base::WString{} : text_;
  if (kept.size() >= profile_name_text::kMaxLength) return;
  if (character < 0 || character > 0xFFFF) return;
  const auto unit = static_cast<char16_t>(character);
  const render::Font* font = LoadedGameFont(GameFont::kMain32b);
  if (!font || !font->HasGlyph(unit) || !profile_name_text::IsNameCharacter(unit)) return;
  selected_ = false;
  changeText(kept + unit);
}

// Keys reach every open screen: only the input on top answers them.
void HUDModalInput::onKeyDown(std::int32_t key) {
  if (map_.hud->topWindow() != this) return;
  if (key == kBackspace) {
    changeText(text_.empty() || selected_ ? base::WString{} : text_.substr(0, text_.size() - 1));
    selected_ = false;
  } else if (key == control_keys::kEnd || key == control_keys::kRight) {
    selected_ = false;
  } else if (key == control_keys::kReturn || key == control_keys::kEnter) {
    if (canConfirm()) answer(u"ok");
  } else if (key == control_keys::kEscape) {
    answer(u"cancel");
  }
}

void HUDModalInput::onMouseDown(std::int32_t x, std::int32_t y) {
  HUDButtonListWindow::onMouseDown(x, y);
  if (!field_) return;
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  if (px >= field_->x && px < field_->x + field_->width && py >= field_->y && py < field_->y + field_->height)
    selected_ = false;
}

base::WString HUDModalInput::click(std::int32_t x, std::int32_t y) {
  const base::WString button = HUDButtonListWindow::click(x, y);
  if (button == u"ok" || (button == u"cancel" && map_.screenState != kScreenProfileCreate)) answer(button);
  return button;
}

// Deletes this window: the caller touches nothing of it afterwards.
void HUDModalInput::answer(const base::WString& button) {
  KpMap& map = map_;
  if (button == u"ok")
    ConfirmName(map);
  else if (map.screenState == kScreenProfileCreate)
    LeaveProfileNameInput(map);
  else
    CancelRename(map);
}

void LeaveProfileNameInput(KpMap& map) {
  map.hud->closeTopWindow();
  map.screenState = NameAskedForByMainMenu(map) ? kScreenMainMenu : kScreenProfiles;
}
