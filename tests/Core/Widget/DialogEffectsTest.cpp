/*
 * Tests DialogEffectsManager, both how it loads its XML configuration and how it plays the show
 * and hide animations it makes for dialogs pushed onto a FrameManager. AnimFolder writes animation
 * files into a temporary folder with the tool's writer. Expand then puts that folder's path into
 * the XML wherever a '$' appears. Each parameterised load case expects either QL_OK or QL_FAIL.
 * The play tests configure the process-wide Instance once for the whole suite and step Update in
 * 0.2 s ticks to follow the state, time and alpha of the effects. The last test loads the game's
 * own data file.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"
#include "Core/Widget/DialogEffectsManager.h"
#include "Core/Widget/FrameManager.h"
#include "tests/Core/Widget/WidgetFixtures.h"
#include "tests/Support/TempFolder.h"
#include "tools/dialogs/AnimWriter/ScreenAnimWriter.h"

namespace {

using widget::DialogAnimEffects;
using widget_testing::Journal;
using widget_testing::LogRecorder;

// Each byte is copied into a char, so the writer's output can be passed as file contents.
std::string Bytes(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Fades in over [0, duration]: alpha is the time over the duration.
tools::ScreenAnim FadeIn(float duration) {
  // The scale channels hold 1 throughout. The dissolve channel falls from 1 at 0 s to 0 at the
  // end, and the tests see alpha go from 0 at the start to 1 at the end.
  tools::ScreenAnim anim;
  anim.endTime = duration;
  anim.channels[tools::kChannelScaleX] = {{0.0f, 1.0f}};
  anim.channels[tools::kChannelScaleY] = {{0.0f, 1.0f}};
  anim.channels[tools::kChannelScaleZ] = {{0.0f, 1.0f}};
  anim.channels[tools::kChannelDissolve] = {{0.0f, 1.0f}, {duration, 0.0f}};
  return anim;
}

// Animation files in a folder of their own: a show of 0.5 s, a hide of
// 0.3 s, and one without tracks.
class AnimFolder {
 public:
  AnimFolder() {
    folder.WriteFile("show.anim", Bytes(tools::WriteScreenAnim(FadeIn(0.5f))));
    folder.WriteFile("hide.anim", Bytes(tools::WriteScreenAnim(FadeIn(0.3f))));
    // none.anim starts as a valid 0.5 s file. Its track count is then zeroed.
    std::vector<std::uint8_t> empty = tools::WriteScreenAnim(FadeIn(0.5f));
    // Name length, the empty name, start and end time: then the track count.
    const std::size_t count = 4 + 0 + 8;
    // The file is cut to the 12 header bytes plus a 4-byte count, 16 bytes in all. The fill sets
    // bytes 12 to 15 to zero, so the file reads as one with no tracks.
    empty.resize(count + 4);
    std::fill(empty.begin() + count, empty.end(), 0);
    folder.WriteFile("none.anim", Bytes(empty));
  }

  // The text with every '$' replaced by the folder's path.
  std::string Expand(std::string text) const {
    const std::string path = folder.Path().string() + "/";
    // The search starts again past the inserted path, so a '$' inside the path is not replaced
    // again. With the path "/t/", "$a$b" becomes "/t/a/t/b".
    for (std::size_t at = text.find('$'); at != text.npos; at = text.find('$', at + path.size())) {
      text.replace(at, 1, path);
    }
    return text;
  }

  testing_support::TempFolder folder;
};

QLResultEnum LoadInto(widget::DialogEffectsManager& manager, const std::string& xml) {
  tinyxml2::XMLDocument document;
  // The XML is printed with a parse failure, so the failing case can be seen.
  EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
  return manager.Load(*document.RootElement());
}

struct LoadCase {
  const char* name;
  const char* xml;
  QLResultEnum expected;
};

class DialogEffectsLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(DialogEffectsLoadTest, ReadsTheConfigurationOrRefusesIt) {
  AnimFolder anims;
  widget::DialogEffectsManager manager;
  // Every case goes through Expand; cases without a '$' pass through unchanged.
  EXPECT_EQ(LoadInto(manager, anims.Expand(GetParam().xml)), GetParam().expected);
}

// Each use makes an entry named 'a' that points at the folder's show and hide files. Any extra
// attributes go just before the element closes.
#define ANIM(extra) "<Anim name='a' show_anim_data='$show.anim' hide_anim_data='$hide.anim' " extra "/>"

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    GameXml, DialogEffectsLoadTest,
    testing::Values(
        LoadCase{"Empty", "<DialogEffects/>", QL_OK},
        LoadCase{"EntryAndDialog", "<DialogEffects><Data>" ANIM("") "</Data><Dialogs><Options effects='a'/></Dialogs>"
                 "</DialogEffects>", QL_OK},
        LoadCase{"Preloaded", "<DialogEffects><Data>" ANIM("preload='1'") "</Data></DialogEffects>", QL_OK},
        LoadCase{"UnknownKind", "<DialogEffects><Data><Fade name='a'/></Data></DialogEffects>", QL_FAIL},
        LoadCase{"NoName", "<DialogEffects><Data><Anim show_anim_data='s' hide_anim_data='h'/></Data>"
                 "</DialogEffects>", QL_FAIL},
        LoadCase{"NoShow", "<DialogEffects><Data><Anim name='a' hide_anim_data='h'/></Data></DialogEffects>", QL_FAIL},
        LoadCase{"NoHide", "<DialogEffects><Data><Anim name='a' show_anim_data='s'/></Data></DialogEffects>", QL_FAIL},
        LoadCase{"DuplicateKey", "<DialogEffects><Data>" ANIM("preload='1'") ANIM("preload='1'")
                 "</Data></DialogEffects>", QL_FAIL},
        LoadCase{"MissingPreloadedFile", "<DialogEffects><Data><Anim name='a' show_anim_data='$gone.anim' "
                 "hide_anim_data='$hide.anim' preload=''/></Data></DialogEffects>", QL_FAIL},
        LoadCase{"DialogWithoutEffects", "<DialogEffects><Dialogs><Options/></Dialogs></DialogEffects>", QL_FAIL},
        LoadCase{"DuplicateDialog", "<DialogEffects><Dialogs><Options effects='a'/><Options effects='b'/>"
                 "</Dialogs></DialogEffects>", QL_FAIL}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

class JournalDialog : public widget::Dialog {
 public:
  // deleted is a reference set by the destructor, so it must outlive the dialog.
  JournalDialog(const std::string& name, Journal& journal, bool& deleted) : journal_(journal), deleted_(deleted) {
    SetName(name);
  }
  ~JournalDialog() override { deleted_ = true; }

  QLResultEnum OnShown() override {
    journal_.push_back("shown");
    return QL_OK;
  }

 private:
  Journal& journal_;
  bool& deleted_;
};

// The process-wide manager, configured once: each test pushes a dialog of
// its own name.
class DialogEffectsPlayTest : public testing::Test {
 protected:
  // Runs once before the suite. It loads a preloaded entry 'a', an entry 'loaded' without preload,
  // and 'empty', whose show file has no tracks. The dialogs Play and PlayLoaded use good entries,
  // Lost names an entry that does not exist, and Broken uses 'empty'.
  static void SetUpTestSuite() {
    anims_ = new AnimFolder;
    // clang-format off
    ASSERT_EQ(LoadInto(*widget::DialogEffectsManager::Instance(),
                       anims_->Expand("<DialogEffects><Data>" ANIM("preload='1'")
                                      "<Anim name='loaded' show_anim_data='$show.anim' hide_anim_data='$hide.anim'/>"
                                      "<Anim name='empty' show_anim_data='$none.anim' hide_anim_data='$hide.anim'/>"
                                      "</Data><Dialogs><Play effects='a'/><PlayLoaded effects='loaded'/>"
                                      "<Lost effects='nowhere'/><Broken effects='empty'/></Dialogs>"
                                      "</DialogEffects>")),
              QL_OK);
    // clang-format on
  }
  // The folder stays until the whole suite ends, since every test shares the configuration loaded
  // from it.
  static void TearDownTestSuite() { delete anims_; }

  JournalDialog* Push(const std::string& name) {
    // The test never deletes the dialog itself; its deletion shows through deleted_ after
    // Hide(true) and later updates.
    auto* dialog = new JournalDialog(name, journal_, deleted_);
    EXPECT_EQ(manager_.PushModal(dialog, false), QL_OK);
    return dialog;
  }
  DialogAnimEffects* EffectsOf(const widget::Dialog& dialog) {
    // Returns null when the dialog has no effects or its effects are of another kind.
    return dynamic_cast<DialogAnimEffects*>(dialog.GetEffects());
  }

  static AnimFolder* anims_;
  Journal journal_;
  bool deleted_ = false;
  widget::FrameManager manager_;
};

// Set in SetUpTestSuite and deleted in TearDownTestSuite.
AnimFolder* DialogEffectsPlayTest::anims_ = nullptr;

TEST_F(DialogEffectsPlayTest, TheShowRunsToItsEndAndTheHideClosesTheDialog) {
  // The preloaded entry and the one without preload are expected to play the same way.
  for (const std::string name : {"Play", "PlayLoaded"}) {
    deleted_ = false;
    journal_.clear();
    JournalDialog* dialog = Push(name);
    DialogAnimEffects* effects = EffectsOf(*dialog);
    ASSERT_NE(effects, nullptr) << name;
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShowing);
    // The show starts at alpha 0, before any update.
    EXPECT_EQ(dialog->GetLayer()->GetAlpha(), 0.0f);

    std::vector<float> times;
    // The loop stops once OnShown writes. The cap of 10 updates makes a show that never ends fail
    // instead of looping. The times seen are 0, 0.2, 0.4, and then 0.6, which is held at the end
    // time of 0.5.
    while (journal_.empty() && times.size() < 10) {
      ASSERT_EQ(manager_.Update(0.2f), QL_OK);
      times.push_back(effects->GetTime());
    }
    // The first pass only starts the new task; the last frame lands exactly
    // on the end.
    EXPECT_EQ(times, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.5f})) << name;
    EXPECT_EQ(journal_, Journal{"shown"});
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShown);
    EXPECT_EQ(dialog->GetLayer()->GetAlpha(), 1.0f);

    ASSERT_EQ(dialog->Hide(true), QL_OK);
    EXPECT_EQ(effects->GetState(), DialogAnimEffects::kHiding);
    // The loop runs at most four updates and stops as soon as the destructor sets deleted_.
    for (int i = 0; i < 4 && !deleted_; ++i) ASSERT_EQ(manager_.Update(0.2f), QL_OK);
    EXPECT_TRUE(deleted_) << name;
    EXPECT_TRUE(manager_.GetStack().empty());
  }
}

TEST_F(DialogEffectsPlayTest, AHideDuringTheShowWaitsForItsEnd) {
  JournalDialog* dialog = Push("Play");
  DialogAnimEffects* effects = EffectsOf(*dialog);
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(manager_.Update(0.2f), QL_OK);  // starts the task
  ASSERT_EQ(manager_.Update(0.2f), QL_OK);
  // The hide is asked for at show time 0.2, and the state stays kShowing.
  ASSERT_EQ(dialog->Hide(true), QL_OK);
  EXPECT_EQ(effects->GetState(), DialogAnimEffects::kShowing);
  ASSERT_EQ(manager_.Update(0.2f), QL_OK);
  // These two updates move the show to 0.4 and then to its end at 0.5, where OnShown runs.
  ASSERT_EQ(manager_.Update(0.2f), QL_OK);
  EXPECT_EQ(journal_, Journal{"shown"});
  // The hide started in the same update, from its own start.
  EXPECT_EQ(effects->GetState(), DialogAnimEffects::kHiding);
  EXPECT_EQ(effects->GetTime(), 0.0f);
  // The loop runs at most four updates, stopping once the dialog is deleted.
  for (int i = 0; i < 4 && !deleted_; ++i) ASSERT_EQ(manager_.Update(0.2f), QL_OK);
  EXPECT_TRUE(deleted_);
}

TEST_F(DialogEffectsPlayTest, ADialogWhoseEffectsCannotBeMadeIsShownAtOnce) {
  for (const std::string name : {"Lost", "Broken"}) {
    deleted_ = false;
    journal_.clear();
    // The log is cleared, so Saw checks only the lines written by this push.
    LogRecorder::Get().writes.clear();
    JournalDialog* dialog = Push(name);
    EXPECT_EQ(dialog->GetEffects(), nullptr) << name;
    EXPECT_EQ(journal_, Journal{"shown"}) << name;
    EXPECT_EQ(manager_.GetActiveFrame(), dialog) << name;
    // Both a missing entry and an animation without tracks fall back to showing the dialog at
    // once, with a log line.
    EXPECT_TRUE(LogRecorder::Get().Saw(u"it shows without them")) << name;
    ASSERT_EQ(dialog->Hide(true), QL_OK);
    // With no effects, Hide(true) deletes the dialog on the next update, as when no configuration
    // exists.
    ASSERT_EQ(manager_.Update(0.0f), QL_OK);
    EXPECT_TRUE(deleted_) << name;
  }
}

}  // namespace

namespace {

TEST(GameDialogEffectsTest, TheGameConfigurationGivesTheOptionsDialogItsAnimations) {
  const std::filesystem::path previous = std::filesystem::current_path();
  // data/game.xml is read relative to this root, and the previous directory is put back at the
  // end.
  std::filesystem::current_path(LF_GAME_DATA_ROOT);
  {
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.LoadFile("data/game.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* effects = document.RootElement()->FirstChildElement("DialogEffects");
    ASSERT_NE(effects, nullptr);
    widget::DialogEffectsManager manager;
    ASSERT_EQ(manager.Load(*effects), QL_OK);

    widget::Dialog dialog;
    dialog.SetName("Options");
    widget::DialogEffects* made = nullptr;
    // CreateEffects hands back the new effects through made.
    ASSERT_EQ(manager.CreateEffects(dialog, made), QL_OK);
    ASSERT_NE(made, nullptr);
    // Shown and faded in from nothing.
    ASSERT_EQ(made->StartShow(), QL_OK);
    EXPECT_EQ(dialog.GetLayer()->GetAlpha(), 0.0f);
    // made is detached while the dialog still exists, and is then deleted by the test.
    EXPECT_EQ(made->Detach(), QL_OK);
    delete made;
  }
  std::filesystem::current_path(previous);
}

}  // namespace
