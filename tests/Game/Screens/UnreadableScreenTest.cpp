// A screen whose layout is damaged, asked for by the player's click: the
// click is answered with a message, the player stays on the screen they
// clicked on, and that screen still leads on.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/Layer/TextLayer.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUDMainMenu.h"
#include "Game/Screens/TarnwickButton.h"
#include "tests/Game/Screens/DialogScenario.h"
#include "tests/Support/CaseNames.h"
#include "tests/Support/LinkedGameData.h"

namespace dialog_test {
namespace {

bool ShowsText(const layer::Layer& layer, const base::WString& text) {
  const auto* shown = dynamic_cast<const layer::TextLayer*>(&layer);
  if (shown && shown->GetText() == text) return true;
  for (const layer::Layer* child : layer.GetChildren())
    if (ShowsText(*child, text)) return true;
  return false;
}

struct UnreadableScreen {
  const char* name;
  // The layer folder in kp/ whose list of layers is damaged.
  const char* layout;
  // Buttons clicked from the main menu to the screen the opener stands on.
  std::vector<const char16_t*> way;
  int stateOfTheWay;
  const char16_t* opener;
  // A button of the same screen that leads on, and where.
  const char16_t* onward;
  int stateOnward;
};

void PrintTo(const UnreadableScreen& c, std::ostream* out) { *out << c.name; }

class UnreadableScreenTest : public DialogScenario, public ::testing::WithParamInterface<UnreadableScreen> {
 protected:
  void SetUp() override {
    data_.emplace(std::set<std::string>{GetParam().layout});
    data_->WriteFile(std::string("kp/") + GetParam().layout + "/layers.xml", "<Layers><Layer name=\"back");
    DialogScenario::SetUp();
    RecordLog();
  }

  std::string DataPath() const override { return data_->Path().string(); }

  // On a list of buttons or among a screen's own.
  void ClickButton(const char16_t* name) {
    if (const auto* list = Top<HUDButtonListWindow>())
      ClickListButton(*list, name);
    else if (const HUDWindow* screen = hud().topWindow())
      ClickNamed(*screen, name);
    Play(kSettleSeconds);
  }

  std::optional<testing_support::LinkedGameData> data_;
};

TEST_P(UnreadableScreenTest, TheClickIsAnsweredWithAMessageAndThePlayerGoesOnFromWhereTheyWere) {
  const UnreadableScreen& c = GetParam();
  ClickThroughTheLogos();
  Play(kFrameTime);
  // A named player: play leads to the episodes.
  map().profile->createProfile(u"Mira");
  for (const char16_t* button : c.way) ClickButton(button);
  ASSERT_EQ(map().screenState, c.stateOfTheWay);
  const HUDWindow* screen = hud().topWindow();

  ClickButton(c.opener);
  const TMessageBox* message = TopDialog<TMessageBox>();
  ASSERT_NE(message, nullptr) << "the click is answered";
  EXPECT_TRUE(ShowsText(*message->GetLayer(), LocalStrings::Instance()->getString(u"screen_unreadable")));
  EXPECT_EQ(map().screenState, c.stateOfTheWay);
  EXPECT_EQ(hud().topWindow(), screen) << "the screen clicked on stays";
  EXPECT_TRUE(Logged(base::ToWide(std::string("kp/") + c.layout, base::kEncodingUtf8)));
  SaveWindow(std::string("unreadable_") + c.name + ".png");

  ClickAt(At(*message->firstButton()));
  EXPECT_EQ(TopDialog<TMessageBox>(), nullptr);
  ClickButton(c.onward);
  EXPECT_EQ(map().screenState, c.stateOnward);
  EXPECT_NE(hud().topWindow(), screen);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Screens, UnreadableScreenTest,
    ::testing::Values(
        UnreadableScreen{"Options", "options", {}, kScreenMainMenu, u"options", u"play", kScreenEpisodes},
        UnreadableScreen{"Shop", "shop", {}, kScreenMainMenu, u"shop", u"play", kScreenEpisodes},
        UnreadableScreen{"Episodes", "episode_select", {}, kScreenMainMenu, u"play", u"shop", kScreenUpgradeShop},
        UnreadableScreen{"LevelSelect", "level_select", {u"play"}, kScreenEpisodes, u"play", u"back",
                         kScreenMainMenu}),
    testing_support::RowName());
// clang-format on

}  // namespace
}  // namespace dialog_test
