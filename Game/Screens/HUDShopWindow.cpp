/*
 * Builds the upgrade shop from the "kp/shop" layout and runs its input. The constructor reads the
 * list's band from the header and footer, makes the scroll bar, header, footer, texts and tabs,
 * then shows section 0. showSection rebuilds one HUDShopItem per unlocked upgrade of a section,
 * stacked inside `list`, whose vertical offset followScrollBar derives from the scroll bar's
 * position between 0 and 1. The press field tells a drag begun in the scroll column from a click,
 * so a drag doesn't end in a purchase. When picturesRead fails, scrollBar and tabBar stay null,
 * and the input and update handlers check them before use.
 */
#include "Game/Screens/HUDShopWindow.h"

#include <algorithm>

#include "Core/Base/DelegateBindings.h"
#include "Core/Base/Format.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Render/Graphics.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/Data/UpgradeList.h"
#include "Game/DecimalText.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/ScreenState.h"
#include "Game/Screens/HUD.h"
#include "Game/Screens/ScreenLayers.h"
#include "Game/World/KpWallet.h"

namespace {

constexpr const char16_t* kLayout = u"kp/shop";
constexpr const char16_t* kHeader = u"back_header";
constexpr const char16_t* kFooter = u"back_footer";
constexpr int kSections = 3;
// Plates sit 99 apart, while scrolling counts 105 per plate, moving the list a little further than
// the plates' own spacing.
constexpr float kPlateSpacing = 99.0f;
// The scroll range counts a little more than a plate per plate, so that the
// last plate comes clear of the footer.
constexpr float kScrollPerPlate = 105.0f;
// The list scrolls by the plates beyond these three.
constexpr std::size_t kPlatesInView = 3;
// The bar, the arrows and the wheel appear with a fifth plate; a drag along
// the bar's column already moves four.
constexpr std::size_t kPlatesWithoutBar = 4;
// An arrow moves a quarter of the scroll range, whatever the number of plates.
constexpr float kArrowStep = 0.25f;
// A wheel delta of 120 moves about 0.117 of the range.
constexpr float kWheelRange = 1024.0f;
// The caption's font is drawn smaller to keep the name on the ribbon's one
// line.
constexpr float kCaptionScale = 0.8f;
constexpr float kGemsWidth = 200.0f;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

// Read once and kept in a static for the rest of the run.
bool ResetOffered() {
  static const bool offered = KpFeatureConfig::instance().getBool("reset_premium_points", "is_active");
  return offered;
}

// Puts the layer at the centre of the layout rect: x 100 with width 200 gives 200.
void PlaceAtCentreOf(layer::Layer& layer, file::ImageContainer& layout, const char16_t* path) {
  const base::ImageInfo* place = FindPsdLayer(layout, path);
  if (!place) {
    QL_LOG(u"Layout '%s' has no layer '%s'; its text stands at the top left\n").AddArg(kLayout).AddArg(path);
    return;
  }
  layer.SetPosition(place->rect.x + place->rect.width / 2.0f, place->rect.y + place->rect.height / 2.0f, 0.0f);
}

}  // namespace

HUDShopWindow::HUDShopWindow(KpMap& map, std::int32_t shopMode) : mode(shopMode), map_(map) {
  load(kLayout);
  // Mode 0 hides "return_ac" and mode 1 hides "back_ac", leaving each shop one way out.
  if (KpButtonFrame* exit = findButton(mode == 0 ? u"return_ac" : u"back_ac")) exit->visible = false;
  map_.screenState = kScreenUpgradeShop;
  setFont(GameFontHandle(GameFont::kMain80));
  // Made before the layout check, so draw always has a list to render.
  list = std::make_unique<layer::Layer>();
  // Reading the upgrades bought adds them to a new profile.
  if (picturesRead()) {
    // Must run before showSection, which passes the band to each plate by value.
    readPlaces();
    // showSection resets the scroll bar, so the bar must exist first.
    scrollBar = std::make_unique<HUDScrollBar>(*layout);
    makeHeaderAndFooter();
    makeTexts();
    // A tab is offered open only where openSections found an unlocked upgrade.
    tabBar = std::make_unique<HUDTabBar>(
        *layout, std::vector<base::WString>{u"shop_tab_0", u"shop_tab_1", u"shop_tab_2"}, openSections());
    ShowOverScreens(*captionText);
    ShowOverScreens(*gemsText);
    showSection(0);
  }
  // Set whether or not the pictures were read.
  if (KpButtonFrame* reset = findButton(u"reset_premium_points")) reset->visible = ResetOffered();
}

HUDShopWindow::~HUDShopWindow() = default;

// The list shows from the header's bottom edge to the footer's top: a header at y 0 and 170 high
// gives a top of 170.
void HUDShopWindow::readPlaces() {
  const base::ImageInfo* top = FindPsdLayer(*layout, kHeader);
  const base::ImageInfo* bottom = FindPsdLayer(*layout, kFooter);
  if (top && bottom) {
    band = {static_cast<std::int32_t>(top->rect.y + top->rect.height), static_cast<std::int32_t>(bottom->rect.y)};
  } else {
    // Missing either layer keeps the band's defaults, 170 and 610.
    QL_LOG(u"Layout '%s' lacks its header or footer; the list shows from %d to %d\n")
        .AddArg(kLayout)
        .AddArg(band.top)
        .AddArg(band.bottom);
  }
}

void HUDShopWindow::makeHeaderAndFooter() {
  header = NewImageLayer(*layout, kHeader);
  footer = NewImageLayer(*layout, kFooter);
  for (const auto& [image, path] : {std::pair{header.get(), kHeader}, std::pair{footer.get(), kFooter}}) {
    // Header and footer are placed at their absolute layout positions, not relative to the list.
    if (const base::ImageInfo* place = FindPsdLayer(*layout, path))
      image->SetPosition(place->rect.x, place->rect.y, 0.0f);
    ShowOverScreens(*image);
  }
  // The window's buttons stand over the header and the footer.
  layer::Layer::DrawDelegateRef buttonsOver;
  // The footer's after-draw hook draws the window's buttons, so they come after the footer is
  // drawn.
  buttonsOver.Reset(new base::MemberDelegate2<HUDShopWindow, render::Graphics*, layer::Layer*, QLResultEnum>(
      this, &HUDShopWindow::drawButtonsOverFooter));
  footer->SetAfterDraw(buttonsOver);
}

void HUDShopWindow::makeTexts() {
  const LayerSize captionBox = SizeOfPsdLayer(*layout, u"text/caption");
  // The box is divided by the scale so the drawn width matches the layout: 400 / 0.8 = 500 before
  // scaling.
  captionText =
      CentredTextLayer(GameFont::kMain80, Text(u"shop"), static_cast<float>(captionBox.width) / kCaptionScale);
  captionText->SetScale(kCaptionScale, kCaptionScale, 1.0f);
  PlaceAtCentreOf(*captionText, *layout, u"text/caption");
  // Shows 0 without a wallet; update rewrites it every frame.
  gemsText = CentredTextLayer(GameFont::kMain80, DecimalText(map_.wallet ? map_.wallet->gems : 0), kGemsWidth);
  PlaceAtCentreOf(*gemsText, *layout, u"text/gems");
}

// A section is open if any of its upgrades is unlocked; without the upgrade list or unlock table
// all three are closed.
std::vector<bool> HUDShopWindow::openSections() const {
  std::vector<bool> open(kSections, false);
  if (!map_.upgrades || !map_.unlockTable) return open;
  for (int section = 0; section < kSections; ++section) {
    std::vector<const UpgradeDef*> upgrades;
    map_.upgrades->collectSection(section, upgrades);
    open[static_cast<std::size_t>(section)] =
        std::any_of(upgrades.begin(), upgrades.end(),
                    [&](const UpgradeDef* upgrade) { return upgrade->isUnlocked(true, *map_.unlockTable); });
  }
  return open;
}

QLResultEnum HUDShopWindow::drawButtonsOverFooter(render::Graphics* graphics, layer::Layer*) {
  // Opaque white is set first, so the buttons are not tinted by the colour earlier drawing left
  // behind.
  graphics->SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  drawButtons(*graphics);
  return QL_OK;
}

// Clears the old plates, puts the scroll bar and the list back at the top, then rebuilds.
void HUDShopWindow::showSection(std::int32_t section) {
  plates.clear();
  scrollBar->reset();
  list->SetPosition(0.0f, 0.0f, 0.0f);
  currentSection = section;
  // Without the lists the section stays empty, though currentSection already names it.
  if (!map_.upgrades || !map_.unlockTable) return;
  std::vector<const UpgradeDef*> upgrades;
  map_.upgrades->collectSection(section, upgrades);
  for (const UpgradeDef* upgrade : upgrades) {
    if (!upgrade->isUnlocked(true, *map_.unlockTable)) continue;
    auto plate = std::make_unique<HUDShopItem>(map_, *layout, *upgrade, mode, band);
    // Each plate keeps its layout x and is pushed down by its index: the third plate, index 2,
    // moves 198.
    const math::Point3 corner = plate->plate->GetPosition();
    plate->plate->SetPosition(corner.x, corner.y + kPlateSpacing * static_cast<float>(plates.size()), 0.0f);
    list->AddChild(plate->plate.get());
    plates.push_back(std::move(plate));
  }
  // Five or more plates show the bar and both arrows; fewer hide them all.
  const bool scrolls = plates.size() > kPlatesWithoutBar;
  scrollBar->root->SetVisible(scrolls);
  for (const char16_t* arrow : {u"down_in", u"up_in"})
    if (KpButtonFrame* button = findButton(arrow)) button->visible = scrolls;
}

void HUDShopWindow::followScrollBar() {
  // With 7 plates at position 0.5 the list moves up 4 × 0.5 × 105 = 210.
  const float beyondView = static_cast<float>(plates.size()) - static_cast<float>(kPlatesInView);
  list->SetPosition(0.0f, -beyondView * scrollBar->position * kScrollPerPlate, 0.0f);
}

void HUDShopWindow::scrollTo(float position) {
  // Clamped to 0..1, then the list follows and the bar's knob is placed to match.
  scrollBar->position = std::clamp(position, 0.0f, 1.0f);
  followScrollBar();
  scrollBar->place();
}

void HUDShopWindow::draw(render::Graphics& graphics) {
  HUDWindow::draw(graphics);
  // The list is drawn after the window's own images; a failed render is dropped for this frame.
  base::IgnoreResult(list->Render(&graphics), "what fails to draw is missing from this frame only");
}

void HUDShopWindow::update(float dt) {
  HUDWindow::update(dt);
  if (tabBar) tabBar->update(dt);
  for (const auto& plate : plates) plate->update(dt);
  // The gem count follows the wallet each frame, so purchases show at once.
  if (gemsText && map_.wallet) gemsText->SetText(DecimalText(map_.wallet->gems));
  // Header, footer, tabs and bar show only while the shop itself is the screen state.
  showLayersOverScreens(map_.screenState == kScreenUpgradeShop);
}

void HUDShopWindow::showLayersOverScreens(bool shown) {
  for (layer::Layer* piece : {header.get(), footer.get()})
    if (piece) piece->SetVisible(shown);
  if (tabBar) tabBar->root->SetVisible(shown);
  // The bar also needs five or more plates, as in showSection.
  if (scrollBar) scrollBar->root->SetVisible(shown && plates.size() > kPlatesWithoutBar);
}

void HUDShopWindow::refresh() {
  for (const auto& plate : plates) plate->refresh();
}

void HUDShopWindow::onMouseDown(std::int32_t x, std::int32_t y) {
  // Edges count: a press exactly on the column's border starts a possible drag.
  if (scrollColumn.left <= x && x <= scrollColumn.right && scrollColumn.top <= y && y <= scrollColumn.bottom)
    press = kPressedInScrollColumn;
  // While the HUD blocks the shop, the scroll bar and tabs ignore the press.
  if (!map_.hud->blockShop && scrollBar && tabBar) {
    scrollBar->press(x, y);
    const std::int32_t tab = tabBar->clickTest(x, y);
    // -1 means no tab was hit; any hit tab rebuilds the list from the top.
    if (tab != -1) {
      w4::SoundTags::Instance()->Play(kClickSoundTag);
      showSection(tab);
    }
  }
  // Every press refreshes all plates from the stored levels and gems.
  refresh();
}

void HUDShopWindow::onMouseMove(std::int32_t x, std::int32_t y) {
  // Plates see the move first so their buttons light even while the bar is dragged.
  for (const auto& plate : plates) plate->hover(x, y);
  HUDWindow::onMouseMove(x, y);
  // Dragging needs more than three plates; a press in the column that then moves becomes a drag.
  if (plates.size() > kPlatesInView && scrollBar) {
    if (press == kPressedInScrollColumn) press = kDragged;
    scrollBar->move(x, y);
    // The list follows only while the bar holds its press.
    if (scrollBar->pressed) followScrollBar();
  }
  if (tabBar) tabBar->hover(x, y);
}

void HUDShopWindow::onMouseUp(std::int32_t x, std::int32_t y) {
  // After a drag no plate receives the release, so scrolling over a buy button does not buy.
  if (press != kDragged)
    for (const auto& plate : plates) plate->release(x, y);
  if (scrollBar) scrollBar->release();
  press = kNotPressed;
}

// The wheel's small steps count too: a delta below a notch still scrolls.
void HUDShopWindow::onWheel(std::int32_t delta) {
  // Four plates or fewer ignore the wheel.
  if (plates.size() <= kPlatesWithoutBar || !scrollBar) return;
  // A positive delta scrolls up: 120 from position 0.5 gives about 0.383.
  scrollTo(scrollBar->position - static_cast<float>(delta) / kWheelRange);
}

// The tutorial may hold the shop, never its way out.
base::WString HUDShopWindow::click(std::int32_t x, std::int32_t y) {
  const base::WString name = HUDWindow::click(x, y);
  // While blocked, only the two exit names pass; any other click answers an empty name.
  if (map_.hud->blockShop) return name == u"back_ac" || name == u"return_ac" ? name : base::WString();
  if ((name == u"down_in" || name == u"up_in") && scrollBar) {
    // Down adds 0.25, up subtracts it, clamped in scrollTo.
    scrollTo(scrollBar->position + (name == u"down_in" ? kArrowStep : -kArrowStep));
    return {};
  }
  // The name is still returned after the dialog is shown.
  if (name == u"reset_premium_points") offerReset();
  // The ember store returns to a shop of this mode.
  if (name == u"gem_shop") return mode == 1 ? u"gem_shop1" : u"gem_shop0";
  return name;
}

// A paid reset names its price; with the product missing or already being
// bought the button does nothing.
void HUDShopWindow::offerReset() {
  // A free reset asks at once, with no store involved.
  if (UpgradeResetIsFree()) {
    map_.hud->showModalDialog(Text(u"reset_shop_title"), Text(u"reset_shop_message"), -1);
    map_.screenState = kScreenUpgradeResetQuestion;
    return;
  }
  purchase::PurchaseSystem* store = purchase::PurchaseSystem::Existing();
  const purchase::Product* product = store ? store->FindProduct(u"reset_premium_points") : nullptr;
  // No store, no product or a product already being bought leaves the click without answer.
  if (!product || product->busy) return;
  const base::WString format = Text(u"reset_shop_message_inapp");
  WideFormat message(format);
  // The store's price string fills the message's single placeholder.
  message.AddString(product->price).Finish();
  map_.hud->showModalDialog(Text(u"reset_shop_title"), message.Text(), -1);
  map_.screenState = kScreenUpgradeResetQuestion;
}
