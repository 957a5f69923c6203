#pragma once

#include <optional>
#include <vector>

#include "Core/Base/MathRect.h"
#include "Game/Map/KpTowerMenuLayout.h"

namespace layer {
class ImageLayer;
}

// A page's arrow, drawn at `drawn` to point at a thing at `drawnTo`, moved
// with the thing to `to` (design units), by whole pixels. Where that would
// take it off the screen it turns half round the thing and points at it from
// the other side. Where its picture would then lie over what it must keep
// clear of (`keepClear`, design units: the prices of a menu it points into),
// it turns round the thing, in steps of 15 degrees, the least way that keeps
// it clear and takes it no further off the screen. Without `drawnTo` it stays
// where it was drawn.
void PointArrow(layer::ImageLayer& arrow, const math::Rect& drawn, std::optional<MenuPoint> drawnTo, MenuPoint to,
                const std::vector<MenuBox>& keepClear = {});
