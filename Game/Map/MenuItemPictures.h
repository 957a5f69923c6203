#pragma once

#include <vector>

namespace render {
class Image;
}

class KpMap;
class KpMenuItem;
class KpTowerMenu;

// What an item of the tower menu shows round its place: its face, its
// ability marks in order (null for a mark whose picture is missing), and
// the badges of the tiers its price pays for on the way, lowest first.
struct MenuItemPictures {
  render::Image* face = nullptr;
  std::vector<render::Image*> marks;
  std::vector<render::Image*> tiersOnTheWay;
};
MenuItemPictures ItemPictures(const KpMap& map, const KpTowerMenu& menu, const KpMenuItem& item);

// The badges of the tiers on the way stand along the icon's edge away from
// its ability marks, from its left corner to its right, this share of their
// own size.
inline constexpr float kTierOnTheWayScale = 0.45f;
struct MenuBadgePlace {
  float x = 0.0f;
  float y = 0.0f;
};
// The index-th of count badges, from the icon's centre, for an icon of that
// half width and height and a badge of that half size once scaled, the
// marks above the icon or below it: inside the icon's box, so that the
// badges never widen the item.
MenuBadgePlace TierOnTheWayPlace(int index, int count, float iconHalfWidth, float iconHalfHeight, float badgeHalf,
                                 bool marksAbove);
