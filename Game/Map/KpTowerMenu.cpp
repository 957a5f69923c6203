#include "Game/Map/KpTowerMenu.h"

#include <cmath>

#include "Core/Render/Font.h"
#include "Core/Resource/ResourceHandle.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/KpProto.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/GameWindow.h"
#include "Game/Map/AttributedString.h"
#include "Game/Map/KpTutorial.h"
#include "Game/Map/MenuKeepOut.h"
#include "Game/RunningGameMap.h"

KpMenuItem::KpMenuItem()
    : moneyIcon(KpResources::Instance()->findImage(u"kp/ui", u"ui/context_money")),
      gemIcon(KpResources::Instance()->findImage(u"kp/ui", u"ui/context_gem")),
      priceRichText(std::make_unique<AttributedString>()) {
  if (render::Font* font = LoadedGameFont(GameFont::kMain42c))
    priceRichText->setFont(resource::ResourceHandle<render::Font>(font));
  priceRichText->setImage(u'$', moneyIcon);
  priceRichText->setImage(u'#', gemIcon);
}

KpMenuItem::~KpMenuItem() = default;

KpTowerMenu::KpTowerMenu() {
  w4::SoundTags::Instance()->Play(kMenuOpenSoundTag);
  KpTutorial::tell(u"tower_select");
}

KpTowerMenu::~KpTowerMenu() = default;

KpMenuItem* KpTowerMenu::addItem(int slot, int id) {
  items.push_back(std::make_unique<KpMenuItem>());
  KpMenuItem* item = items.back().get();
  item->slot = slot;
  item->id = id;
  return item;
}

// The icons first, then the prices: a player who presses the price they read
// means its item, and a price never lies over another item's icon.
int KpTowerMenu::itemAt(int x, int y) {
  if (items.empty() || phase != kOpen) return -1;
  const float reach = ringRadius();
  const float px = static_cast<float>(x);
  const float py = static_cast<float>(y);
  const auto hit = [this](KpMenuItem& item) {
    hoverItem = &item;
    return item.id;
  };
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    if (item->id == kMaxedId) continue;
    const MenuPoint place = PointOnMenuRing(centreX, centreY, item->angle, reach);
    const float dx = px - place.x;
    const float dy = py - place.y;
    if (std::sqrt(dx * dx + dy * dy) < kItemHitRadius) return hit(*item);
  }
  for (const std::unique_ptr<KpMenuItem>& item : items) {
    if (item->id == kMaxedId || !priceText(*item)) continue;
    const MenuPoint place = PointOnMenuRing(centreX, centreY, item->angle, reach);
    const float x = place.x + item->labelOffset.x;
    const float y = place.y + item->labelOffset.y;
    const MenuBox price{item->priceBox.left + x, item->priceBox.top + y, item->priceBox.right + x,
                        item->priceBox.bottom + y};
    if (px >= price.left && px <= price.right && py >= price.top && py <= price.bottom) return hit(*item);
  }
  hoverItem = nullptr;
  return -1;
}

float KpTowerMenu::priceOf(int id) const {
  for (const std::unique_ptr<KpMenuItem>& item : items)
    if (item->id == id) return item->price;
  return 0.0f;
}

void KpTowerMenu::close() {
  if (phase == kClosing) return;
  w4::SoundTags::Instance()->Play(kMenuCloseSoundTag);
  phase = kClosing;
  phaseTime = 0.0f;
}

void KpTowerMenu::layOut() {
  if (laidOut) return;
  const KpMap* map = RunningGameMap();
  layOutAround(map ? MenuSurroundingsOf(*map, tower) : MenuSurroundings{});
}

// The items are laid out here rather than when drawn, so that a press finds
// them where they show whether a frame was drawn or not.
void KpTowerMenu::update(float dt) {
  if (!isOpen) return;
  if (items.empty()) {
    isOpen = false;
    return;
  }
  layOut();
  phaseTime += dt;
  if (phaseTime <= kPhaseSeconds) return;
  if (phase == kOpening) {
    phase = kOpen;
    phaseTime = 0.0f;
  } else if (phase == kClosing) {
    isOpen = false;
    phase = kOpen;
  }
}
