/*
 * Builds the gem shop from its layout: one GemShopItem per pack, each hiding the layout's plate
 * button of the same index, and a gem count caption kept in step with the wallet on every update.
 * Pointer moves set each item's hover flag, and a click is offered to the items before the
 * window's buttons.
 */
#include "Game/Screens/HUDBuyGemScreen.h"

#include "Core/Base/Format.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/LocalStrings.h"
#include "Game/KpButtonFrame.h"
#include "Game/Map/KpMap.h"
#include "Game/World/KpWallet.h"

namespace {

constexpr const char16_t* kLayout = u"kp/gem_shop";

// Index 0 gives "b_01_in": the layer names count from 1 with two digits.
base::WString OfferButtonName(int index) {
  WideFormat name(u"b_%02d_in");
  name.AddInt(index + 1).Finish();
  return name.Text();
}

}  // namespace

HUDBuyGemScreen::HUDBuyGemScreen(KpMap& map) : map_(map) {
  load(kLayout);
  if (layout) {
    for (int index = 0; index < GemShopItem::kCount; ++index) {
      items.push_back(std::make_unique<GemShopItem>(*layout, index, map_.language));
      // The item draws the plate and answers for it.
      if (KpButtonFrame* button = findButton(OfferButtonName(index))) button->visible = false;
    }
  }
  setText(u"caption", LocalStrings::Instance()->getString(u"gemShopTitle"));
  refresh();
  if (KpButtonFrame* offersWall = findButton(u"offers_wall")) offersWall->visible = OffersWallActive();
}

HUDBuyGemScreen::~HUDBuyGemScreen() = default;

void HUDBuyGemScreen::refresh() {
  WideFormat gems(LocalStrings::Instance()->getString(u"gemShopTitle2"));
  // With no wallet, the caption shows 0 gems.
  gems.AddInt(map_.wallet ? map_.wallet->gems : 0).Finish();
  setText(u"caption_gems", gems.Text());
}

void HUDBuyGemScreen::update(float dt) {
  HUDWindow::update(dt);
  // Refreshed every frame, so a change in the wallet shows on the next frame without anyone
  // calling refresh.
  refresh();
  for (const auto& item : items) item->update(dt);
}

void HUDBuyGemScreen::onMouseMove(std::int32_t x, std::int32_t y) {
  HUDWindow::onMouseMove(x, y);
  for (const auto& item : items) item->hovered = item->holds(x, y);
}

void HUDBuyGemScreen::draw(render::Graphics& graphics) {
  HUDWindow::draw(graphics);
  // The labels are written in the window's font, whatever its texts used last.
  if (font.Get() && font->IsLoaded()) graphics.SetFont(font.Get());
  for (const auto& item : items) item->draw(graphics);
}

base::WString HUDBuyGemScreen::click(std::int32_t x, std::int32_t y) {
  // The first item holding the point wins, and the items are in index order.
  for (const auto& item : items)
    if (item->holds(x, y)) return item->productName();
  return HUDWindow::click(x, y);
}
