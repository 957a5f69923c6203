/*
 * Builds each gem-shop offer from the shop layout's layers, picked by the offer's 1-based number,
 * and finds its product in the purchase catalogue. The offer is then animated and drawn. The
 * constructor reads the plate, the price picture, the label box and the optional badge. update
 * eases the scale toward the hovered zoom or back to 1. draw applies that zoom about the plate's
 * centre, draws the pictures and the label, then puts back the caller's transform. holds tests the
 * unscaled plate, shrunk by a margin.
 */
#include "Game/Screens/GemShopItem.h"

#include <array>

#include "Core/Base/Format.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/MathRect.h"
#include "Core/Base/MathScalar.h"
#include "Core/Base/MathTransform.h"
#include "Core/File/ImageContainer.h"
#include "Core/Purchase/Product.h"
#include "Core/Purchase/ProductNames.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Core/Render/DrawCentred.h"
#include "Core/Render/Graphics.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"

namespace {

// The plate's rim and the room round it take no clicks.
constexpr float kActiveMargin = 50.0f;
// The offer takes this long to shrink under the mouse or grow back.
constexpr float kZoomPerSecond = 0.5f;

// One product name per offer, so indexing the names by an offer's index stays in range.
static_assert(purchase::kGemPackProductNames.size() == GemShopItem::kCount);

// The offers that stand out, by index; none for the others.
constexpr std::array<const char16_t*, GemShopItem::kCount> kBadges = {nullptr, u"1/most_popular", nullptr,
                                                                      u"1/best_buy", u"1/all_inclusive"};

// Appends format to prefix and fills in the number: prefix "button/", format "b_%02d_in" and
// number 3 give "button/b_03_in".
base::WString Numbered(const char16_t* format, const base::WString& prefix, int number) {
  WideFormat path(prefix + format);
  path.AddInt(number).Finish();
  return path.Text();
}

// A layer the shipped layout lacks leaves that part of the offer empty.
std::unique_ptr<KpFrameEntry> LayoutPicture(file::ImageContainer& layout, const base::WString& path) {
  if (!FindPsdLayer(layout, path))
    QL_LOG(u"The gem shop's layout '%s' has no layer '%s'\n").AddArg(layout.GetPath()).AddArg(path);
  return std::unique_ptr<KpFrameEntry>(CreateFrameEntryFromPsd(layout, path));
}

void DrawInPlace(render::Graphics& graphics, const KpFrameEntry& frame) {
  // A picture without an image is skipped; the frame's rectangle is the destination, under
  // whatever transform the caller has set.
  if (frame.image) graphics.DrawImageTo(frame.image, {frame.x, frame.y, frame.width, frame.height});
}

}  // namespace

GemShopItem::GemShopItem(file::ImageContainer& layout, int offer, const base::WString& language) : index(offer) {
  // Layer names count offers from 1 while index counts from 0, so offer 0 reads b_01_in,
  // pricing/<language>/1 and b_01_text.
  const int number = index + 1;
  plate = LayoutPicture(layout, Numbered(u"b_%02d_in", u"button/", number));
  price = LayoutPicture(layout, Numbered(u"%d", u"pricing/" + language + u"/", number));
  label = CreateBoxFromPsdLayer(layout, Numbered(u"b_%02d_text", u"text/", number));
  // A missing label box is logged and replaced by a default entry, so draw can always read label's
  // rectangle.
  if (!label) {
    QL_LOG(u"The gem shop's layout '%s' has no label place for offer %d\n").AddArg(layout.GetPath()).AddArg(number);
    label = std::make_unique<KpFrameEntry>();
  }
  // With no purchase system the product stays null, and the name and price read empty.
  if (const purchase::PurchaseSystem* store = purchase::PurchaseSystem::Existing())
    product = store->FindProduct(purchase::kGemPackProductNames[static_cast<std::size_t>(index)]);
  // Only indices 1, 3 and 4 have a badge path; the other offers leave badge null.
  if (const char16_t* badgePath = kBadges[static_cast<std::size_t>(index)]) badge = LayoutPicture(layout, badgePath);
}

GemShopItem::~GemShopItem() = default;

base::WString GemShopItem::productName() const { return product ? product->name : base::WString(); }

base::WString GemShopItem::priceText() const { return product ? product->price : base::WString(); }

// Example: a plate at x 100 with width 300 takes x from 150 up to, but not including, 350.
bool GemShopItem::holds(std::int32_t x, std::int32_t y) const {
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  return px >= plate->x + kActiveMargin && px < plate->x + plate->width - kActiveMargin &&
         py >= plate->y + kActiveMargin && py < plate->y + plate->height - kActiveMargin;
}

// Moves scale toward kHoveredScale while hovered and back toward 1 otherwise, by a step of
// kZoomPerSecond times dt.
void GemShopItem::update(float dt) { math::MoveTowards(scale, kZoomPerSecond * dt, hovered ? kHoveredScale : 1.0f); }

base::WString GemShopItem::labelText() const {
  LocalStrings* strings = LocalStrings::Instance();
  // While the product's purchase is busy, the label shows the progress string instead of the
  // price.
  if (product && product->busy) return strings->getString(u"gemShopBuy_progress");
  // The localized buy-for string is a format filled with the catalogue price, which is empty
  // without a product.
  WideFormat text(strings->getString(u"gemShopBuyFor"));
  text.AddString(priceText()).Finish();
  return text.Text();
}

// The whole offer zooms about the middle of its plate.
void GemShopItem::draw(render::Graphics& graphics) const {
  const float centreX = plate->x + plate->width / 2.0f;
  const float centreY = plate->y + plate->height / 2.0f;
  // Moving the centre to the origin, scaling, then moving it back keeps the centre fixed: with
  // centre 250 and scale 0.9, a point at 100 lands at 115.
  math::Transform zoom;
  zoom.Translate(-centreX, -centreY, 0.0f);
  zoom.Scale(scale, scale, 1.0f);
  zoom.Translate(centreX, centreY, 0.0f);
  // The caller's transform is saved and restored at the end, so the zoom touches only this offer.
  math::Transform* previous = graphics.GetTransform();
  graphics.SetTransform(&zoom);
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
  DrawInPlace(graphics, *plate);
  DrawInPlace(graphics, *price);
  if (badge) DrawInPlace(graphics, *badge);
  // The label text is centred on its box and laid out within the box's width; the box itself is
  // not drawn.
  DrawCentredTextBox(graphics, labelText(), label->width, label->x + label->width / 2.0f,
                     label->y + label->height / 2.0f);
  graphics.SetTransform(previous);
}
