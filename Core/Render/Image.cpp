/*
 * Wraps a device texture for drawing: either one the image owns, passed to the constructor, or one
 * borrowed from a texture resource through SetResource, which also works out where the image lies
 * in an atlas. Size, hit tests and fill requests go to texture_, which points at whichever texture
 * is current. An image with no texture reports no hits, counts as filled and is never opaque.
 */
#include "Core/Render/Image.h"

#include <cstring>

#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/VertexFormat.h"

namespace render {

// texture_ is read after owned_ is set, since members initialise in declaration order; a null
// texture gives a 0 x 0 image.
Image::Image(std::unique_ptr<TextureDX9> texture)
    : owned_(std::move(texture)),
      texture_(owned_.get()),
      width_(texture_ ? texture_->GetWidth() : 0),
      height_(texture_ ? texture_->GetHeight() : 0) {}

Image::~Image() = default;

void Image::SetResource(const resource::ResourceHandle<resource::ResourceTexture>& handle) {
  resource_ = handle;
  texture_ = resource_ ? resource_->GetDeviceTexture() : nullptr;
  // Everything is reset before the checks below, so an empty handle leaves a 0 x 0 image with no
  // texture and unit scale.
  width_ = height_ = atlasX_ = atlasY_ = 0;
  atlasScaleX_ = atlasScaleY_ = 1.0f;
  if (!resource_) return;
  // The size is the resource's own rectangle, not the texture's, which for an atlas may be larger.
  width_ = static_cast<int>(resource_->rect.width);
  height_ = static_cast<int>(resource_->rect.height);
  if (!texture_ || texture_->GetWidth() <= 0 || texture_->GetHeight() <= 0) return;
  const auto textureWidth = static_cast<float>(texture_->GetWidth());
  const auto textureHeight = static_cast<float>(texture_->GetHeight());
  const math::Rect& atlas = resource_->atlasRect;
  // atlasRect is in fractions of the texture, rounded to the nearest pixel: x 0.25 on a 1024-wide
  // texture gives atlasX_ 256.
  atlasX_ = static_cast<int>(atlas.x * textureWidth + 0.5f);
  atlasY_ = static_cast<int>(atlas.y * textureHeight + 0.5f);
  // A degenerate atlas rectangle keeps the scale of a plain texture.
  if (atlas.width > 0.0f) atlasScaleX_ = static_cast<float>(width_) / (atlas.width * textureWidth);
  if (atlas.height > 0.0f) atlasScaleY_ = static_cast<float>(height_) / (atlas.height * textureHeight);
}

bool Image::HitTest(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !texture_) return false;
  if (resource_) {
    // Only resource images are moved into texture pixels; an owned texture is tested at the
    // image's own coordinates.
    x = static_cast<int>(static_cast<float>(x) * atlasScaleX_ + static_cast<float>(atlasX_) + 0.5f);
    y = static_cast<int>(static_cast<float>(y) * atlasScaleY_ + static_cast<float>(atlasY_) + 0.5f);
  }
  return texture_->HitTest(x, y);
}

bool Image::IsOpaque() const { return texture_ && texture_->IsOpaque(); }

bool Image::WaitsForPixels() const { return texture_ && texture_->WaitsForPixels(); }

bool Image::FillAhead(std::uint64_t until) { return !texture_ || texture_->FillAhead(until); }

void Image::KeepNoHitMask() {
  if (texture_) texture_->KeepNoHitMask();
}

bool Image::FillNow() { return FillAhead(0) && !(texture_ && texture_->IsUnreadable()); }

QLResultEnum Image::MapTexCoords(void* vertices, std::uint32_t count, std::uint32_t set,
                                 const VertexFormat& format) const {
  if (!resource_ || !resource_->inAtlas) return QL_OK;
  if (set >= format.texCoordSets.size() || format.texCoordSets[set].components < 2) return QL_FAIL;
  const math::Rect& atlas = resource_->atlasRect;
  auto* bytes = static_cast<std::uint8_t*>(vertices);
  for (std::uint32_t i = 0; i < count; ++i) {
    float uv[2];
    // Each vertex's two coordinates of the set are copied out and back with memcpy, which needs no
    // float alignment; u 0.5 with atlas x 0.25 and width 0.5 becomes 0.5.
    std::uint8_t* at = bytes + static_cast<std::size_t>(i) * format.stride + format.texCoordSets[set].offset;
    std::memcpy(uv, at, sizeof uv);
    uv[0] = uv[0] * atlas.width + atlas.x;
    uv[1] = atlas.y + uv[1] * atlas.height;
    std::memcpy(at, uv, sizeof uv);
  }
  return QL_OK;
}

}  // namespace render
