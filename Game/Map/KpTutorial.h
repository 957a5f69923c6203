#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Core/Base/Singletone.h"
#include "Core/Base/WString.h"
#include "Core/Layer/Layer.h"
#include "Game/Map/TutorialLesson.h"
#include "Game/Map/TutorialStep.h"

namespace file {
class ImageContainer;
}
namespace layer {
class ImageLayer;
class TextLayer;
}  // namespace layer
class KpFrameEntry;
class KpMap;
class KpTower;
class TutorialButton;

// The scripted tutorial of "kp/tutorial.xml": game code tells it events by
// name, and its steps show pages of "kp/data/tutorial" over the game and
// steer the game through their commands. A skip button on every page ends
// it for the player after a confirmation.
//
// One lesson shows at a time. A lesson that stands the game keeps the
// screen: a step whose moment comes meanwhile starts once that lesson is
// done or the game runs again. A lesson shown while the game runs gives way
// to one that starts, and comes back once that one is done. A step whose
// lesson has nothing to point at that the player could act on starts once
// something is there. A lesson on a plinth's ring whose ring closes unchosen
// gives the page back to the lesson that asked for the plinth.
//
// It is made on first use, but only once a map runs (see tell), and lives
// until the services shut down. Its pictures do not: they belong to the
// renderer of the map's game window, so the map hands them back when it
// goes (releasePictures) and the next page loads them again.
class KpTutorial : public base::Singletone<KpTutorial> {
 public:
  static constexpr char16_t kScriptPath[] = u"kp/tutorial.xml";
  // The lesson on buying a build spot.
  static constexpr int kBuySpotStep = 5;
  // A bound on what the script may ask for: every event goes through every
  // step, and the campaign's script has ten.
  static constexpr int kMaxSteps = 100;

  KpTutorial();
  ~KpTutorial() override;

  static KpTutorial* instance() { return Instance(); }
  // The tutorial while a map runs; null before, when nothing it waits for
  // can happen yet and it is not made.
  static KpTutorial* forRunningMap();
  // Passes the event on while a map runs.
  static void tell(const base::WString& event);

  // Every step in file order hears the event, the steps it completes
  // before those it starts, so one event may complete a step and start the
  // next. Nothing while the tutorial is switched off.
  void onEvent(const base::WString& event);
  // While a lesson on a plinth or a tower holds the game (its page on screen
  // and the HUD blocked), the map answers only what the lesson is about: its
  // plinth, the towers it can be about, and no sale. Otherwise only the
  // plinth a "spot" command names, or the one standing for it, opens.
  bool holdsMap();
  bool letsOpen(const KpFrameEntry& spot);
  bool letsOpen(const KpTower& tower);
  bool letsSell();
  // Where the arrow of the page on screen points now, in map units; none
  // without a page, for a page drawn for a fixed place, or while nothing
  // answers its lesson and its arrow is hidden.
  std::optional<MenuPoint> pointedAt();
  // The current profile's switch and step states.
  void loadState();
  // At every level start: the lessons left unfinished start over, and the
  // map and the HUD lose what the tutorial had set. The page stays.
  void resetSteps();
  // Undoes what the steps' commands set on the map and the HUD: a level
  // left halfway through a lesson leaves no block on the screens after it.
  void releaseGame();
  // The step's page over the game, in place of any other.
  void showPage(const TutorialStep& step);
  void hidePage();
  // While the pause menu covers the game, the page hides and does not react.
  void suspendDisplay();
  void resumeDisplay();
  // True when the release was the skip button's: nothing beneath it may
  // take it as well.
  bool onClick(int x, int y);
  void onMouseMove(int x, int y);
  // Whether a press there lands on the skip button of a shown page.
  bool coversPoint(int x, int y) const;
  // The skip button's hover, and the arrow follows what it points at. While
  // the world stands, a lesson waiting for its moment starts here.
  void update(float dt);
  // A lesson waiting for its moment starts at a step of the world, whatever
  // the frames: its commands (a pause, coins) land on the same step at any
  // frame rate.
  void onWorldStep(KpMap& map);
  // The skip button asks first; the page shows but stops reacting meanwhile.
  void askToSkip();
  // The player wants the lessons after all.
  void cancelSkip();
  // Switched off for good for the current profile, and what its commands
  // set is undone.
  void skip();
  // The map goes, and with it the renderer that made the page's and the
  // skip button's images.
  void releasePictures();

  bool isEnabled() const { return enabled_; }
  bool isShown() const { return shown_; }
  // The step whose page is on screen; null for none.
  const TutorialStep* shownStep() const { return shownStep_; }
  const std::vector<std::unique_ptr<TutorialStep>>& steps() const { return steps_; }
  // The file of the lessons that could not be read whole, for which the game
  // goes on without them, as without steps: the script, or the layout of the
  // pages or of the skip button; empty when every one was read.
  const base::WString& unreadableFile() const { return unreadableFile_; }
  // The skip button once a page has made it; null before.
  const TutorialButton* skipButton() const { return skipButton_.get(); }
  const std::vector<std::unique_ptr<layer::ImageLayer>>& imageLayers() const { return imageLayers_; }
  const std::vector<std::unique_ptr<layer::TextLayer>>& textLayers() const { return textLayers_; }

 private:
  void loadSteps();
  // The pages' and the skip button's pictures, read whole where a renderer
  // can draw them: a lesson never shows without its panel, its arrow or its
  // way out. The layout that cannot be, or none.
  base::WString unreadablePictures();
  // Null when the layout cannot be opened; the page then shows nothing.
  file::ImageContainer* pageLayout();
  void makeSkipButton();
  void addPageLayer(const TutorialStep& step, const base::WString& name);
  void setPageVisible(bool visible);
  // Where the step's page was drawn to point, in map units.
  std::optional<MenuPoint> drawnTargetOf(const TutorialStep& step);
  // What the step's lesson asks of the map now, or as it starts: with the
  // plinth and the coins its starting commands give.
  LessonNeeds needsOf(const TutorialStep& step, bool starting);
  bool canStart(const TutorialStep& step, KpMap& map);
  void start(TutorialStep& step, KpMap& map);
  // The steps whose moment came while they could not start, as soon as one
  // can, in the world the player left the level in.
  void startWaiting(KpMap& map);
  void ended(const TutorialStep& step);
  void stepBackFromClosedRing(KpMap& map);
  // A menu left open elsewhere closes as a lesson that holds or stops the
  // game starts: a press on it would act out of the lesson's turn.
  void closeStrayMenu(KpMap& map);
  // Whether the lesson on screen is about the plinth or the tower.
  bool isAbout(const KpFrameEntry& spot);
  bool isAbout(const KpTower& tower);
  void placeArrows();

  struct PageArrow {
    layer::ImageLayer* layer;
    math::Rect drawn;
  };

  std::vector<std::unique_ptr<TutorialStep>> steps_;
  base::WString unreadableFile_;
  // The step whose page is on screen, and the one it covered.
  const TutorialStep* shownStep_ = nullptr;
  const TutorialStep* coveredStep_ = nullptr;
  // In the order their moments came.
  std::vector<TutorialStep*> waiting_;
  bool rememberedShown_ = false;
  bool enabled_ = false;
  bool shown_ = false;
  std::unique_ptr<file::ImageContainer> pageLayout_;
  // Texts over pictures, and the skip button over both.
  layer::Layer imageRoot_;
  layer::Layer textRoot_;
  std::vector<std::unique_ptr<layer::ImageLayer>> imageLayers_;
  std::vector<std::unique_ptr<layer::TextLayer>> textLayers_;
  // The page's arrows among its pictures, and where they were drawn to point.
  std::vector<PageArrow> arrows_;
  std::optional<MenuPoint> drawnTarget_;
  // Where the arrows last pointed, and what they kept clear of.
  std::optional<MenuPoint> arrowTo_;
  std::vector<MenuBox> arrowKeepClear_;
  // Whether the arrows show: they hide while nothing answers the lesson.
  bool arrowsShown_ = true;
  // The button shows the frames' images, so they go after it.
  std::unique_ptr<KpFrameEntry> skipBelow_;
  std::unique_ptr<KpFrameEntry> skipAbove_;
  std::unique_ptr<TutorialButton> skipButton_;
};
