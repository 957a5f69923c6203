/*
 * Implements the radial tower menu's items, hit tests and phases. An item prints its price with
 * the money and gem icons standing in for '$' and '#'. The opener fills the menu through addItem;
 * update lays the items out once, then moves the phase from opening to open and, after close, from
 * closing to closed on frame time. itemAt answers only an open menu, while covers tests both the
 * ring as shown and the fully open ring. The box queries place each icon, ability mark and price
 * plate on the ring at a given reach, which shownBoxes scales by openScale.
 */
#include "Game/Map/KpTowerMenu.h"

#include <cmath>

#include "Core/Render/Font.h"
#include "Core/Render/Image.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpResources.h"
#include "Game/GameWindow.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/MenuItemPictures.h"
#include "Game/Map/MenuKeepOut.h"
#include "Game/RunningGameMap.h"

KpMenuItem::KpMenuItem()
    : moneyIcon(KpResources::Instance()->findImage(u"kp/ui", u"ui/context_money")),
      gemIcon(KpResources::Instance()->findImage(u"kp/ui", u"ui/context_gem")),
      priceRichText(std::make_unique<AttributedString>()) {
  // When the game font is not loaded yet, no font is given here.
  if (render::Font* font = LoadedGameFont(GameFont::kMain42c))
    priceRichText->setFont(resource::ResourceHandle<render::Font>(font));
  priceRichText->setImage(u'$', moneyIcon);
  priceRichText->setImage(u'#', gemIcon);
}

KpMenuItem::~KpMenuItem() = default;

// Each menu a player opens plays the opening sound and tells the tutorial of the selection; the
// Unheard constructor does neither.
KpTowerMenu::KpTowerMenu() {
  w4::SoundTags::Instance()->Play(u"context_in");
  KpTutorial::tell(u"tower_select");
}

KpTowerMenu::KpTowerMenu(Unheard) {}

KpTowerMenu::~KpTowerMenu() = default;

// Items keep the order they were added in, which itemUnder follows, so the earlier item wins where
// two overlap. The returned pointer stays valid while the menu holds the item.
KpMenuItem* KpTowerMenu::addItem(int slot, int id) {
  items.push_back(std::make_unique<KpMenuItem>());
  KpMenuItem* item = items.back().get();
  item->slot = slot;
  item->id = id;
  return item;
}

MenuBox KpTowerMenu::iconBoxAt(const KpMenuItem& item, float reach) const {
  // The square is 64 units wide, bounding the 32-unit hit circle.
  return MenuBox::Around(PointOnMenuRing(centreX, centreY, item.angle, reach), kItemHitRadius, kItemHitRadius);
}

std::optional<MenuBox> KpTowerMenu::priceBoxAt(const KpMenuItem& item, float reach) const {
  // An item without price text, such as the sell item, has no price box.
  if (!priceText(item)) return std::nullopt;
  const MenuPoint place = PointOnMenuRing(centreX, centreY, item.angle, reach);
  const float x = place.x + item.labelOffset.x;
  const float y = place.y + item.labelOffset.y;
  // priceBox is kept relative to the label's place. Example: a ring point of (100, 50), a
  // labelOffset of (0, 40) and a priceBox left of -30 give a left edge of 70.
  return MenuBox{item.priceBox.left + x, item.priceBox.top + y, item.priceBox.right + x, item.priceBox.bottom + y};
}

std::vector<MenuBox> KpTowerMenu::markBoxesAt(const KpMenuItem& item, float reach) const {
  std::vector<MenuBox> boxes;
  // Without a running map there are no pictures to measure, so there are no boxes.
  const KpMap* map = RunningGameMap();
  if (!map) return boxes;
  const MenuPoint place = PointOnMenuRing(centreX, centreY, item.angle, reach);
  const std::vector<render::Image*> marks = ItemPictures(*map, *this, item).marks;
  const int count = static_cast<int>(marks.size());
  for (int j = 0; j < count; ++j) {
    const render::Image* mark = marks[static_cast<std::size_t>(j)];
    const MenuPoint offset = AbilityMarkOffset(j, count, item.angle);
    // A missing mark picture falls back to kAbilityMarkHalf for each half-size.
    const float halfWidth = mark ? static_cast<float>(mark->GetWidth()) * 0.5f : kAbilityMarkHalf;
    const float halfHeight = mark ? static_cast<float>(mark->GetHeight()) * 0.5f : kAbilityMarkHalf;
    boxes.push_back(MenuBox::Around({place.x + offset.x, place.y + offset.y}, halfWidth, halfHeight));
  }
  return boxes;
}

std::vector<MenuBox> KpTowerMenu::shownBoxes() const {
  std::vector<MenuBox> boxes;
  // A ring that is half open gives boxes at half of ringRadius.
  const float reach = ringRadius() * openScale();
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    boxes.push_back(iconBoxAt(*item, reach));
    const std::vector<MenuBox> marks = markBoxesAt(*item, reach);
    boxes.insert(boxes.end(), marks.begin(), marks.end());
    if (const std::optional<MenuBox> price = priceBoxAt(*item, reach)) boxes.push_back(*price);
  }
  return boxes;
}

// The icons first, then the prices: a player who presses the price they read
// means its item, and a price never lies over another item's icon.
KpMenuItem* KpTowerMenu::itemUnder(float x, float y, float reach, bool withMaxedMark) const {
  // The maxed mark counts only when asked for. covers asks for it and itemAt does not, so a press
  // on it selects nothing but still belongs to the menu.
  const auto takes = [withMaxedMark](const KpMenuItem& item) { return withMaxedMark || item.id != kMaxedId; };
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    if (!takes(*item)) continue;
    const MenuPoint place = PointOnMenuRing(centreX, centreY, item->angle, reach);
    const float dx = x - place.x;
    const float dy = y - place.y;
    // The comparison is strict: a point exactly 32 units from the icon's centre misses it.
    if (std::sqrt(dx * dx + dy * dy) < kItemHitRadius) return item.get();
  }
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    if (!takes(*item)) continue;
    const std::optional<MenuBox> price = priceBoxAt(*item, reach);
    // Price boxes include their edges.
    if (price && x >= price->left && x <= price->right && y >= price->top && y <= price->bottom) return item.get();
  }
  return nullptr;
}

int KpTowerMenu::itemAt(int x, int y) {
  // Returns -1 while the menu opens or closes, or when it has no items.
  if (items.empty() || phase != kOpen) return -1;
  // hoverItem keeps the result, null on a miss, for later use.
  hoverItem = itemUnder(static_cast<float>(x), static_cast<float>(y), ringRadius(), false);
  return hoverItem ? hoverItem->id : -1;
}

// While it opens or closes, the ring shows its pieces nearer the centre than
// where they stand open; a press at either place is meant for the menu.
bool KpTowerMenu::covers(int x, int y) const {
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  // Example: halfway through opening with a ring radius of 80, a press is tested at reach 40 and
  // again at reach 80.
  return itemUnder(px, py, ringRadius() * openScale(), true) || itemUnder(px, py, ringRadius(), true);
}

float KpTowerMenu::priceOf(int id) const {
  for (const std::unique_ptr<KpMenuItem>& item : items)
    if (item->id == id) return item->price;
  // An id that no item has also gives 0.
  return 0.0f;
}

void KpTowerMenu::close() {
  // A second close while closing neither replays the sound nor restarts the timer.
  if (phase == kClosing) return;
  w4::SoundTags::Instance()->Play(u"context_out");
  phase = kClosing;
  phaseTime = 0.0f;
}

void KpTowerMenu::layOut() {
  if (laidOut) return;
  const KpMap* map = RunningGameMap();
  // Without a running map the layout has nothing to keep clear of.
  layOutAround(map ? MenuKeepOut(*map) : std::vector<MenuBox>{});
}

// The items are laid out here rather than when drawn, so that a press finds
// them where they show whether a frame was drawn or not.
void KpTowerMenu::update(float dt) {
  if (!isOpen) return;
  if (items.empty()) {
    // An empty menu closes at once, with no animation and no sound.
    isOpen = false;
    return;
  }
  // Layout comes before timing, so the first update already places the items.
  layOut();
  phaseTime += dt;
  // A phase ends only once more than 0.2 s has gathered; an open menu keeps counting time but
  // never changes phase here.
  if (phaseTime <= kPhaseSeconds) return;
  if (phase == kOpening) {
    phase = kOpen;
    phaseTime = 0.0f;
  } else if (phase == kClosing) {
    isOpen = false;
    // The phase returns to open, but isOpen being false is what lets the map drop the menu.
    phase = kOpen;
  }
}
