// Every text a screen writes lies inside the plate, tab, banner or window it
// belongs to, laid out in the font the screen draws it with, on each of the
// displays players have: every screen, each of its tabs, and the dialogs
// over them. The layouts are ours, and sized for our strings. On the way the
// strips beside the menus are seen to carry the menus' backgrounds on.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/BMFontGlyph.h"
#include "Core/Render/TextLayout.h"
#include "Core/Widget/Frame.h"
#include "Core/Widget/FrameManager.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/HUDButton.h"
#include "Game/Screens/HUDButtonListWindow.h"
#include "Game/Screens/HUDLevelPlate.h"
#include "Game/Screens/HUDLevelSelect.h"
#include "Game/Screens/HUDShopItem.h"
#include "Game/Screens/HUDShopWindow.h"
#include "Game/Screens/HUDTabBar.h"
#include "Game/Screens/HUDWindow.h"
#include "Game/World/KpWallet.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Game/Screens/ScreenResolutions.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/FullProfile.h"
#include "tests/Support/SavePng.h"
#include "tests/Support/TabCentre.h"
#include "tests/Support/WindowPicture.h"

namespace screens_test {
namespace {

using testing_support::TabCentre;

// A line may reach this far past its box's edge.
constexpr float kSlack = 2.0f;
// A button's plate shows its face inside a rim this wide: the ink line and
// the brass band round the amber.
constexpr float kPlateRim = 6.0f;
// The longest name a player can give, in the font's widest letter.
constexpr const char* kLongestName = "WWWWWWWWWWWWWWWW";

std::string Narrow(const base::WString& text) { return base::ToNarrow(text, base::kEncodingUtf8); }

struct TextSize {
  float width = 0.0f;
  std::size_t lines = 0;
};

TextSize Measure(const render::BMFont& font, const base::WString& text, float boxWidth) {
  render::TextFormat format;
  format.boxWidth = boxWidth;
  render::TextLines lines;
  render::LayoutLines(text, format, {font.GetGlyphs(), nullptr}, &lines);
  TextSize size;
  size.lines = lines.Size();
  for (std::size_t i = 0; i < lines.Size(); ++i) size.width = std::max(size.width, lines[i].width);
  return size;
}

// The rows a line's glyphs cover, from the top of the line.
struct InkRows {
  float top = 0.0f;
  float bottom = 0.0f;
};

InkRows InkOf(const render::BMFont& font, const base::WString& text) {
  InkRows ink{font.GetLineHeight(), 0.0f};
  for (const char16_t c : text) {
    const auto glyph = font.GetGlyphs().find(c);
    if (glyph == font.GetGlyphs().end() || glyph->second.height <= 0.0f) continue;
    ink.top = std::min(ink.top, glyph->second.yOffset);
    ink.bottom = std::max(ink.bottom, glyph->second.yOffset + glyph->second.height);
  }
  return ink;
}

// A rectangle of the design area.
struct Rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  float Area() const { return (right - left) * (bottom - top); }
  bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool Contains(const Rect& inner) const {
    return inner.left >= left - kSlack && inner.right <= right + kSlack && inner.top >= top - kSlack &&
           inner.bottom <= bottom + kSlack;
  }
  std::string Text() const {
    return "(" + std::to_string(static_cast<int>(left)) + "," + std::to_string(static_cast<int>(top)) + ")-(" +
           std::to_string(static_cast<int>(right)) + "," + std::to_string(static_cast<int>(bottom)) + ")";
  }
};

// What overflows among the texts a window writes itself: a line wider than
// its anchor's box or more lines than the box has room for (one line always
// fits), a line centred in its box that leaves the screen, and a button's
// label wider than its plate.
std::vector<std::string> WindowTextOverflows(const std::string& screen, const HUDWindow& window, const Rect& shown) {
  std::vector<std::string> found;
  for (const auto& [anchorName, text] : window.texts) {
    const auto anchor = window.anchors.find(anchorName);
    const auto* font = dynamic_cast<const render::BMFont*>(window.fontOf(anchorName));
    if (anchor == window.anchors.end() || !font || text.empty()) continue;
    const KpFrameEntry& box = *anchor->second;
    const TextSize size = Measure(*font, text, box.width);
    const auto roomForLines = std::max<std::size_t>(1, static_cast<std::size_t>(box.height / font->GetLineHeight()));
    if (size.width > box.width + kSlack || size.lines > roomForLines)
      found.push_back(screen + " '" + Narrow(anchorName) + "': \"" + Narrow(text) + "\" takes " +
                      std::to_string(size.lines) + " lines of " + std::to_string(static_cast<int>(size.width)) +
                      " px in a box of " + std::to_string(static_cast<int>(box.width)) + " x " +
                      std::to_string(static_cast<int>(box.height)));
    const float left = box.x + (box.width - std::min(size.width, box.width)) / 2.0f;
    if (!shown.Contains({left, box.y, left + std::min(size.width, box.width), box.y + box.height}))
      found.push_back(screen + " '" + Narrow(anchorName) + "': \"" + Narrow(text) + "\" leaves the screen " +
                      shown.Text());
  }
  if (const auto* list = dynamic_cast<const HUDButtonListWindow*>(&window)) {
    for (const auto& button : list->buttonList) {
      const auto* font = dynamic_cast<const render::BMFont*>(button->font.Get());
      if (!button->enabled || button->malformed || !button->hasLabel || !font || !button->normalFrame) continue;
      const float plate = button->normalFrame->width;
      const TextSize size = Measure(*font, button->label, 0.0f);
      if (size.width > plate + kSlack)
        found.push_back(screen + " button '" + Narrow(button->name) + "': \"" + Narrow(button->label) + "\" is " +
                        std::to_string(static_cast<int>(size.width)) + " px on a plate of " +
                        std::to_string(static_cast<int>(plate)));
      // The line is centred on the label's box, as the button draws it; its
      // glyphs, descenders and all, stand on the plate's face.
      const KpFrameEntry& frame = *button->normalFrame;
      const float lineTop =
          std::floor(button->labelY + button->labelHeight * 0.5f) - std::floor(0.5f * font->GetLineHeight());
      const InkRows ink = InkOf(*font, button->label);
      if (lineTop + ink.top < frame.y + kPlateRim || lineTop + ink.bottom > frame.y + frame.height - kPlateRim)
        found.push_back(screen + " button '" + Narrow(button->name) + "': \"" + Narrow(button->label) +
                        "\" is drawn from " + std::to_string(static_cast<int>(lineTop + ink.top)) + " to " +
                        std::to_string(static_cast<int>(lineTop + ink.bottom)) + " on a face from " +
                        std::to_string(static_cast<int>(frame.y + kPlateRim)) + " to " +
                        std::to_string(static_cast<int>(frame.y + frame.height - kPlateRim)));
    }
  }
  return found;
}

// The part of the design area the display shows.
Rect ShownRect(const framework::ScreenLayout& layout) {
  const auto& area = layout.visibleArea;
  return {area[0], area[1], area[0] + area[2], area[1] + area[3]};
}

// The layer's own content where the last frame drew it.
Rect DrawnRect(const layer::Layer& layer) {
  const math::AABB& local = layer.GetLocalBounds();
  math::Transform world = layer.GetWorldTransform();
  const math::Matrix4& matrix = world.GetMatrix();
  Rect rect{1e9f, 1e9f, -1e9f, -1e9f};
  for (const auto& [x, y] : {std::pair{local.min.x, local.min.y}, std::pair{local.max.x, local.min.y},
                             std::pair{local.min.x, local.max.y}, std::pair{local.max.x, local.max.y}}) {
    math::Point3 corner{x, y, 0.0f};
    matrix.TransformPoint(corner);
    rect = {std::min(rect.left, corner.x), std::min(rect.top, corner.y), std::max(rect.right, corner.x),
            std::max(rect.bottom, corner.y)};
  }
  return rect;
}

// A layer's own content in the space of the plate it stands on, as the
// layout and the plate lay it out.
Rect InPlate(layer::Layer& layer, const layer::Layer& plate) {
  layer.UpdateBounds();
  const math::AABB& box = layer.GetLocalBounds();
  Rect rect{box.min.x, box.min.y, box.max.x, box.max.y};
  for (const layer::Layer* at = &layer; at != &plate && at; at = at->GetParent()) {
    const math::Point3& place = at->GetPosition();
    const math::Point3& scale = at->GetScale();
    rect = {place.x + rect.left * scale.x, place.y + rect.top * scale.y, place.x + rect.right * scale.x,
            place.y + rect.bottom * scale.y};
  }
  return rect;
}

struct DrawnText {
  std::string text;
  Rect rect;
};

// What the layer tree showed in its last frame: the pictures a text may sit
// on, as far as they show inside the band, and the texts that show whole in
// it; what stands past the band is under the pictures drawn over it.
void CollectShown(layer::Layer& layer, const Rect& band, std::vector<Rect>& plates, std::vector<DrawnText>& texts) {
  if (!layer.IsVisible() || layer.GetEffectiveAlpha() <= 0.0f) return;
  if (const auto* image = dynamic_cast<const layer::ImageLayer*>(&layer); image && image->GetImage()) {
    const Rect drawn = DrawnRect(layer);
    const Rect shown{std::max(drawn.left, band.left), std::max(drawn.top, band.top), std::min(drawn.right, band.right),
                     std::min(drawn.bottom, band.bottom)};
    if (shown.left < shown.right && shown.top < shown.bottom) plates.push_back(shown);
  }
  if (const auto* text = dynamic_cast<const layer::TextLayer*>(&layer); text && !text->GetText().empty()) {
    const Rect drawn = DrawnRect(layer);
    if (drawn.top >= band.top && drawn.bottom <= band.bottom) texts.push_back({Narrow(text->GetText()), drawn});
  }
  for (layer::Layer* child : layer.GetChildren()) CollectShown(*child, band, plates, texts);
}

constexpr Rect kEverywhere{-1e9f, -1e9f, 1e9f, 1e9f};

// A layer tree and the band where it shows.
struct ShownRoot {
  layer::Layer* root;
  Rect band;
};

// The screens that draw layers of their own, outside the window's tree: the
// level plates and the workshop's list, which shows between the header and
// the footer drawn over it.
std::vector<ShownRoot> OwnLayerRoots(const HUDWindow* window) {
  std::vector<ShownRoot> roots;
  if (const auto* levels = dynamic_cast<const HUDLevelSelect*>(window))
    for (const auto& plate : levels->plates) roots.push_back({plate->root.get(), kEverywhere});
  if (const auto* shop = dynamic_cast<const HUDShopWindow*>(window))
    roots.push_back(
        {shop->list.get(), {-1e9f, static_cast<float>(shop->band.top), 1e9f, static_cast<float>(shop->band.bottom)}});
  return roots;
}

// A text drawn through the layer tree belongs to the smallest picture under
// its middle, of the tree or of the window on top, else to the screen; it
// lies inside that.
std::vector<std::string> LayerTextOverflows(const std::string& screen, const HUDWindow* window,
                                            const framework::ScreenLayout& layout, const widget::FrameManager& frames) {
  std::vector<ShownRoot> roots = OwnLayerRoots(window);
  for (const auto& entry : frames.GetStack())
    if (entry.frame && entry.frame->GetLayer()) roots.push_back({entry.frame->GetLayer(), kEverywhere});
  std::vector<Rect> plates;
  std::vector<DrawnText> texts;
  for (const ShownRoot& shown : roots) {
    shown.root->UpdateBounds();
    CollectShown(*shown.root, shown.band, plates, texts);
  }
  if (window)
    for (const auto& image : window->images)
      if (image->visible && image->image)
        plates.push_back({image->x, image->y, image->x + image->width, image->y + image->height});
  const Rect screenRect = ShownRect(layout);
  std::vector<std::string> found;
  for (const DrawnText& text : texts) {
    const float middleX = (text.rect.left + text.rect.right) / 2.0f;
    const float middleY = (text.rect.top + text.rect.bottom) / 2.0f;
    Rect owner = screenRect;
    for (const Rect& plate : plates)
      if (plate.Holds(middleX, middleY) && plate.Area() < owner.Area()) owner = plate;
    if (!owner.Contains(text.rect))
      found.push_back(screen + " text \"" + text.text + "\" drawn over " + text.rect.Text() + " leaves its plate " +
                      owner.Text());
  }
  return found;
}

class ScreenTextsFitTest : public dialog_test::DialogScenario, public ::testing::WithParamInterface<ScreenResolution> {
 protected:
  platform::MonitorBounds Monitor() const override { return GetParam().Monitor(); }
  // Beside the unnamed player, a warden with the longest name who has won
  // the first road: every plate of the level select and the workshop's first
  // upgrades show.
  std::string StartProfile() const override {
    std::string profile = testing_support::FullProfile();
    const std::size_t begin = profile.find("<Profile ");
    const std::size_t end = profile.rfind("</Profiles>");
    std::string warden = profile.substr(begin, end - begin);
    const std::string name = std::string("\"") + kLongestName + "\"";
    warden.replace(warden.find("\"p\""), 3, name);
    std::string won;
    for (int level = 0; level < 5; ++level)
      won += "<level n=\"" + std::to_string(level) + "\" episode=\"0\" mode=\"0\" stars=\"3\"/>";
    warden.replace(warden.find("<levels/>"), 9, "<levels>" + won + "</levels>");
    profile.insert(end, warden);
    profile.replace(profile.find("\"p\""), 3, name);
    return profile;
  }

  // Opens the screen, lets the frame draw it, keeps its picture and names
  // every text that leaves its box; a menu the strips stand beside has its
  // seams with them checked on the same picture.
  void Check(const std::string& screen, const std::function<void()>& open, bool besideStrips = false) {
    hud().closeAllWindows();
    open();
    CheckShown(screen, besideStrips);
  }
  // Each tab of the screen on top, chosen with the mouse.
  void CheckEveryTab(const std::string& screen, const HUDTabBar& tabs) {
    for (std::size_t tab = 0; tab < tabs.tabs.size(); ++tab) {
      Click(TabCentre(*tabs.tabs[tab]));
      CheckShown(screen + " tab " + std::to_string(tab + 1));
    }
  }
  void CheckShown(const std::string& screen, bool besideStrips = false) {
    // Past the screens' zoom and fade in.
    Play(kSettleSeconds);
    ASSERT_NE(hud().topWindow(), nullptr) << screen;
    for (const std::string& overflow : WindowTextOverflows(screen, *hud().topWindow(), ShownRect(game().GetLayout())))
      ADD_FAILURE() << overflow;
    CheckLayers(screen, hud().topWindow(), besideStrips);
  }
  // A dialog over the screen, once it has shown itself; the escape key
  // closes it again. The screen's pictures under it are none of its plates.
  void CheckDialog(const std::string& dialog, const std::function<void()>& open) {
    open();
    Play(kSettleSeconds);
    CheckLayers(dialog, nullptr);
    Key(SDL_SCANCODE_ESCAPE);
    Play(kSettleSeconds);
  }
  // Where a display shows more than the 1024-wide design, the strips beside
  // a menu carry its background on: at the seam, both left and right, the
  // same shade on either side, at heights where the menu shows its own
  // background (its night, and the episodes' marsh at the bottom).
  void CheckStripSeams(const std::string& screen, const testing_support::WindowPicture& shown) {
    constexpr float kReach = 12.0f;
    constexpr int kMostChannelStep = 10;
    if (game().GetLayout().visibleArea[0] > -kReach) return;
    // The middle of each channel over a small square about the point.
    const auto shade = [&shown](float x, float y) {
      std::array<int, 3> middle{};
      for (int channel = 0; channel < 3; ++channel) {
        std::vector<int> values;
        for (float dy = -2.0f; dy <= 2.0f; dy += 1.0f)
          for (float dx = -2.0f; dx <= 2.0f; dx += 1.0f)
            values.push_back(
                static_cast<int>((shown.pixels[shown.indexOf(x + dx, y + dy)] >> (16 - 8 * channel)) & 0xFF));
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        middle[static_cast<std::size_t>(channel)] = values[values.size() / 2];
      }
      return middle;
    };
    for (const float y : {280.0f, 450.0f, 700.0f}) {
      for (const auto& [inside, outside] : {std::pair{6.0f, -6.0f}, std::pair{1018.0f, 1030.0f}}) {
        const std::array<int, 3> menu = shade(inside, y);
        const std::array<int, 3> strip = shade(outside, y);
        for (std::size_t channel = 0; channel < 3; ++channel)
          EXPECT_LE(std::abs(menu[channel] - strip[channel]), kMostChannelStep)
              << screen << ": at (" << inside << ", " << y << ") the menu shows " << menu[0] << "," << menu[1] << ","
              << menu[2] << ", the strip beside it " << strip[0] << "," << strip[1] << "," << strip[2];
      }
    }
  }
  void CheckLayers(const std::string& screen, const HUDWindow* window, bool besideStrips = false) {
    std::string file = GetParam().FilePrefix() + "texts_" + screen + ".png";
    std::replace(file.begin(), file.end(), ' ', '_');
    const testing_support::WindowPicture shown = testing_support::CaptureGameWindow(game());
    EXPECT_TRUE(testing_support::SavePng(testFolder_ / file, shown.pixels, shown.width, shown.height)) << file;
    if (besideStrips) CheckStripSeams(screen, shown);
    for (const std::string& overflow :
         LayerTextOverflows(screen, window, game().GetLayout(), *game().GetFrameManager()))
      ADD_FAILURE() << overflow;
  }
};

TEST_P(ScreenTextsFitTest, EveryScreenWritesItsTextsInsideTheirBoxes) {
  ClickThroughTheLogos();
  Play(kFrameTime);
  Check("main menu", [&] { hud().openMainMenu(); });
  Check(
      "episodes", [&] { hud().openEpisodeSelect(); }, true);
  Check(
      "levels", [&] { hud().openLevelSelect(); }, true);
  const auto* levels = dynamic_cast<const HUDLevelSelect*>(hud().topWindow());
  ASSERT_TRUE(levels && levels->tabBar);
  CheckEveryTab("levels", *levels->tabBar);
  Check(
      "workshop", [&] { hud().openShop(0); }, true);
  const auto* workshop = dynamic_cast<const HUDShopWindow*>(hud().topWindow());
  ASSERT_TRUE(workshop && workshop->tabBar);
  CheckEveryTab("workshop", *workshop->tabBar);
  Check("ember store", [&] { hud().openGemShop(u"mmenu"); });
  Check(
      "wardens", [&] { hud().openProfiles(); }, true);
  Check("warden name", [&] { hud().openProfileNameInput(); });
  Check("warden deletion", [&] {
    hud().openProfiles();
    Play(kSettleSeconds);
    hud().showProfileDeletionConfirm();
  });
  Check("message", [&] {
    LocalStrings& strings = *LocalStrings::Instance();
    hud().showModalMessage(strings.getString(u"level_cannot_open"), strings.getString(u"level_cannot_open_text"), -1);
  });
  Check("main menu", [&] { hud().openMainMenu(); });
  CheckDialog("options", [&] { ShowOptionsDialog(); });
  CheckDialog("leave the road", [&] { ShowMessageBox(u"progress_confirm_text", u"levels"); });
}

// Every row of the workshop, at every step a player can stand at, writes
// what its next step does on its plate's face, inside the rim round it and
// clear of the buy button; a picture of each tab keeps its rows at their
// longest words.
TEST_P(ScreenTextsFitTest, EveryWorkshopRowWritesItsStepOnItsPlatesFace) {
  // The plate's ink line and brass band.
  constexpr float kFaceRim = 8.0f;
  ClickThroughTheLogos();
  Play(kFrameTime);
  hud().openShop(0);
  Play(kSettleSeconds);
  auto* shop = dynamic_cast<HUDShopWindow*>(hud().topWindow());
  ASSERT_TRUE(shop && shop->tabBar);
  PlayerProfile& profile = *map().profile;
  std::set<int> rows;
  for (std::size_t tab = 0; tab < shop->tabBar->tabs.size(); ++tab) {
    Click(TabCentre(*shop->tabBar->tabs[tab]));
    Play(kFrameTime);
    for (const auto& plate : shop->plates) {
      rows.insert(plate->upgradeId);
      const UpgradeDef* upgrade = map().upgrades->find(plate->upgradeId);
      ASSERT_NE(upgrade, nullptr);
      std::size_t longest = 0;
      int longestLevel = -1;
      for (int level = -1; level < static_cast<int>(upgrade->steps.size()); ++level) {
        profile.setUpgradeLevel(plate->upgradeId, level);
        plate->refresh();
        const Rect whole = InPlate(*plate->plate, *plate->plate);
        const Rect face{whole.left + kFaceRim, whole.top + kFaceRim, whole.right - kFaceRim, whole.bottom - kFaceRim};
        const Rect words = InPlate(*plate->description, *plate->plate);
        const Rect buy = InPlate(*plate->buyIdle, *plate->plate);
        const std::string text = Narrow(plate->description->GetText());
        EXPECT_TRUE(face.Contains(words) && words.bottom <= face.bottom && words.right <= buy.left + kSlack)
            << "upgrade " << plate->upgradeId << " after step " << level << ": \"" << text << "\" drawn over "
            << words.Text() << " on a face " << face.Text() << " beside a buy button from " << buy.left;
        if (text.size() > longest) {
          longest = text.size();
          longestLevel = level;
        }
      }
      profile.setUpgradeLevel(plate->upgradeId, longestLevel);
      plate->refresh();
    }
    Play(kSettleSeconds);
    SaveWindow(GetParam().FilePrefix() + "workshop_longest_words_tab_" + std::to_string(tab + 1) + ".png");
  }
  std::vector<const UpgradeDef*> upgrades;
  for (int section = 0; section < 3; ++section) map().upgrades->collectSection(section, upgrades);
  EXPECT_EQ(rows.size(), upgrades.size()) << "every upgrade has its row";
}

TEST_P(ScreenTextsFitTest, EveryScreenOfALevelWritesItsTextsInsideTheirBoxes) {
  ClickThroughTheLogos();
  KpMap& map = *game().getMap();
  map.episodeIndex = 0;
  map.levelIndex = 0;
  map.loadLevel();
  Play(kFrameTime);
  // The HUD's counters at the most they show in the campaign: a full
  // hearth, a rich purse and a long night.
  map.wallet->addMoney(99999 - map.wallet->money);
  map.wallet->displayedMoney = map.wallet->money;
  map.wallet->gems = 9999;
  hud().updateCoinsText();
  hud().updateCrystalsText();
  hud().updateManaText();
  hud().setText(u"text/waves", u"Wave 12/12");
  for (const std::string& overflow : WindowTextOverflows("play", hud(), ShownRect(game().GetLayout())))
    ADD_FAILURE() << overflow;
  Check("unlock cards", [&] { hud().openUnlockMessage({10000, 20000}); });
  Check("unlock cards of tiers", [&] { hud().openUnlockMessage({10001, 10002, 10100}); });
  // The question over a level that offers the ember store for a spell's
  // rekindling, whose title is the longest of the offers.
  Check("ember offer to rekindle", [&] {
    map.screenState = kScreenPlay;
    map.offerGemShop(u"convertCristallToMoneyDialogTitle");
  });
  Check("pause menu", [&] {
    map.screenState = kScreenPlay;
    map.openPauseMenu();
  });
  Check("level won", [&] {
    map.screenState = kScreenPlay;
    map.levelWon();
  });
  Check("level lost", [&] {
    map.screenState = kScreenPlay;
    map.levelLost();
  });
}

INSTANTIATE_TEST_SUITE_P(Displays, ScreenTextsFitTest, ::testing::ValuesIn(kScreenResolutions),
                         testing_support::RowName());

}  // namespace
}  // namespace screens_test
