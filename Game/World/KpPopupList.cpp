#include "Game/World/KpPopupList.h"

#include <algorithm>
#include <cmath>

#include "Core/Base/MathTransform2D.h"
#include "Core/Base/OwnedPointers.h"
#include "Core/Base/SignedText.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/LevelNumbers.h"

namespace {

// Units per second a popup rises.
constexpr float kRiseSpeed = 15.0f;
// A popup fades out over its last quarter second.
constexpr double kFadeTime = 0.25;
constexpr float kTextScale = 0.75f;
// The text starts right of the point, beside the icon.
constexpr float kTextOffsetX = 14.0f;
// A coin popup this near, across and up or down, would cover the new one's
// coin or number: it is about as wide as a coin and three figures, and as
// high as a line.
constexpr float kCoinsReachX = 80.0f;
constexpr float kCoinsReachY = 36.0f;

}  // namespace

KpPopup::KpPopup(float x, float y, int kind) : x(x), y(y), kind(kind) {}

void KpPopup::update(float dt) {
  if (!alive) return;
  elapsed += dt;
  x += velocityX * kRiseSpeed * dt;
  y += velocityY * kRiseSpeed * dt;
  alive = elapsed < life;
}

void KpPopup::draw(render::Graphics& graphics, PopupShift shift) {
  const float atX = x + shift.x;
  const float atY = y + shift.y;
  if (static_cast<double>(elapsed) > static_cast<double>(life) - kFadeTime)
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, std::clamp((life - elapsed) * 4.0f, 0.0f, 1.0f));
  if (icon) {
    math::Transform2D placement;
    placement.Translate(atX, atY);
    auto draw = graphics.DrawImage(icon);
    draw->anchorX = render::kAnchorCenter;
    draw->anchorY = render::kAnchorMiddle;
    draw.Transform2D(placement);
  }
  if (!text.empty() && graphics.GetFont()) {
    math::Transform2D placement;
    placement.Scale(kTextScale, kTextScale);
    placement.Translate(atX + kTextOffsetX, atY);
    auto draw = graphics.DrawText(text);
    draw->anchorX = render::kAnchorLeft;
    draw->anchorY = render::kAnchorMiddle;
    draw.Transform2D(placement);
  }
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

PopupBox KpPopup::extent(render::Font* font) const {
  PopupBox box{x, y, x, y};
  if (icon) {
    const float halfWidth = static_cast<float>(icon->GetWidth()) * 0.5f;
    const float halfHeight = static_cast<float>(icon->GetHeight()) * 0.5f;
    box = {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
  }
  if (text.empty() || !font) return box;
  float width = 0.0f;
  float height = 0.0f;
  {
    // The measure happens when the parameter goes, at the end of this block.
    auto measure = font->CreateTextParam(text);
    measure->outWidth = &width;
    measure->outHeight = &height;
  }
  const float left = x + kTextOffsetX;
  const float halfHeight = height * kTextScale * 0.5f;
  return {std::min(box.left, left), std::min(box.top, y - halfHeight), std::max(box.right, left + width * kTextScale),
          std::max(box.bottom, y + halfHeight)};
}

KpPopupList::KpPopupList() {
  KpResources* resources = KpResources::Instance();
  icons_[KpPopup::kImmune] = resources->findImage(u"kp/ui", u"ui/immune");
  icons_[KpPopup::kMoney] = resources->findImage(u"kp/ui", u"ui/money");
}

KpPopupList::~KpPopupList() { clear(); }

KpPopup* KpPopupList::add(float x, float y, int kind) {
  auto* popup = new KpPopup(x, y, kind);
  if (kind >= 0 && static_cast<std::size_t>(kind) < icons_.size()) popup->icon = icons_[static_cast<std::size_t>(kind)];
  popups_.push_back(popup);
  return popup;
}

KpPopup* KpPopupList::replace(float x, float y, int kind) {
  DeletePointersIf(popups_, [x, y, kind](const KpPopup* popup) {
    return popup->kind == kind && popup->x == x && popup->y <= y && popup->y >= y - kRiseSpeed * popup->life;
  });
  return add(x, y, kind);
}

// The sum starts its time over, so that it shows as long as a new one.
KpPopup* KpPopupList::addCoins(float x, float y, int coins) {
  const auto near = std::find_if(popups_.begin(), popups_.end(), [x, y](const KpPopup* popup) {
    return popup->alive && popup->coins != 0 && std::abs(popup->x - x) < kCoinsReachX &&
           std::abs(popup->y - y) < kCoinsReachY;
  });
  KpPopup* popup = near != popups_.end() ? *near : add(x, y, KpPopup::kMoney);
  popup->coins = AddClamped(popup->coins, coins);
  popup->text = base::SignedText(popup->coins, u" ");
  popup->elapsed = 0.0f;
  return popup;
}

void KpPopupList::update(float dt) {
  for (KpPopup* popup : popups_) popup->update(dt);
  DeletePointersIf(popups_, [](const KpPopup* popup) { return !popup->alive; });
}

void KpPopupList::draw(render::Graphics& graphics, const Placement& placement) {
  for (KpPopup* popup : popups_) popup->draw(graphics, placement ? placement(*popup) : PopupShift{});
}

void KpPopupList::clear() { DeleteAllPointers(popups_); }
