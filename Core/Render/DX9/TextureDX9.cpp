/*
 * Keeps a texture's copy on the render's device, plus the state needed to query it or rebuild it.
 * An image goes to the device either at once through CreateFromImage or later: CreateOnFirstUse
 * parks it in pending_, FillAhead decodes it in steps up to a bound, and GetDeviceTexture or
 * HitTest call FillFromPending on one still pending. UploadLevels feeds level 0 band by band
 * through the writer that RowsOfLevel builds, filling the hit mask and learning opacity as it
 * goes, then writes the remaining levels. Render targets and dynamic textures are dropped on a
 * lost device and remade at their stored size on reset.
 */
#include "Core/Render/DX9/TextureDX9.h"

#include <algorithm>

#include "Core/Base/LogMessage.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/OpaquePixels.h"
#include "Core/Render/Render.h"
#include "Platform/GraphicsDevice.h"

namespace render {

namespace {

// kNone, and any value not listed, falls through to kArgb8.
platform::TextureFormat FormatOf(ImageCompression compression) {
  switch (compression) {
    case ImageCompression::kDxt1: return platform::TextureFormat::kDxt1;
    case ImageCompression::kDxt3: return platform::TextureFormat::kDxt3;
    case ImageCompression::kDxt5: return platform::TextureFormat::kDxt5;
    case ImageCompression::kNone: break;
  }
  return platform::TextureFormat::kArgb8;
}

}  // namespace

TextureDX9::TextureDX9(Render* render) : Texture(render) {}

// The device may still have the texture bound from the last frame that drew
// it: a picture let go, such as the loading picture once a load begins, would
// otherwise hold its memory through the next frame's first draws.
TextureDX9::~TextureDX9() {
  if (!device_) return;
  if (platform::GraphicsDevice* device = Device()) device->ReleaseTexture(*device_);
}

platform::GraphicsDevice* TextureDX9::Device() const {
  // The static_cast relies on every texture's render being a RenderDX9.
  auto* render = static_cast<RenderDX9*>(GetRender());
  return render ? render->GetDevice() : nullptr;
}

QLResultEnum TextureDX9::CreateFromImage(ImageData& image) {
  // Drops any image still waiting from CreateOnFirstUse, so that image cannot later overwrite this
  // one.
  pending_.reset();
  if (const QLResultEnum made = MakeDeviceTexture(image); made != QL_OK) return made;
  // Any step result other than kDone counts as failure here, including kMore.
  if (UploadLevels(image, 0) == DecodeStep::kDone) return QL_OK;
  // A texture that could not be filled must not show stale or partial pixels.
  device_.reset();
  mask_.Resize(0, false);
  return QL_FAIL;
}

QLResultEnum TextureDX9::MakeDeviceTexture(ImageData& image) {
  width_ = image.GetWidth();
  height_ = image.GetHeight();
  renderTarget_ = false;
  dynamic_ = false;
  opaque_ = false;
  filling_ = false;
  unreadable_ = false;
  mask_.Resize(0, false);
  platform::GraphicsDevice* device = Device();
  // Sizes are stored and flags cleared before this check, so after a failure width_ and height_
  // still give the image's size to the log and to ShowNothing.
  if (!device || width_ <= 0 || height_ <= 0) return QL_FAIL;
  const ImageCompression compression = image.GetCompression();
  // The alpha-only format applies only to uncompressed images; a compressed image keeps its block
  // format even when onlyAlpha_ is set.
  const bool onlyAlpha = onlyAlpha_ && compression == ImageCompression::kNone;
  device_ = device->CreateTexture(width_, height_, image.GetLevelCount(),
                                  onlyAlpha ? platform::TextureFormat::kAlpha8 : FormatOf(compression));
  if (device_) return QL_OK;
  QL_LOG(u"Texture of %d x %d cannot be created\n").AddArg(width_).AddArg(height_);
  return QL_FAIL;
}

void TextureDX9::CreateOnFirstUse(std::unique_ptr<ImageData> image) {
  device_.reset();
  mask_.Resize(0, false);
  // A null image leaves a texture of size 0 with nothing pending, which FillAhead then reports as
  // done at once.
  width_ = image ? image->GetWidth() : 0;
  height_ = image ? image->GetHeight() : 0;
  renderTarget_ = false;
  dynamic_ = false;
  opaque_ = false;
  filling_ = false;
  unreadable_ = false;
  pending_ = std::move(image);
}

bool TextureDX9::FillAhead(std::uint64_t until) {
  if (!pending_) return true;
  // The device texture is made only when a fill starts; while filling_ is set, a later call
  // resumes decoding into the texture already made.
  if (!filling_ && MakeDeviceTexture(*pending_) != QL_OK) {
    ShowNothing();
    return true;
  }
  const DecodeStep step = UploadLevels(*pending_, until);
  // False means level 0 still has rows to decode; pending_ is kept for the next call.
  if (step == DecodeStep::kMore) return false;
  pending_.reset();
  // kDone and kFailed both end the fill, but only kFailed swaps in the clear pixel.
  if (step == DecodeStep::kFailed) ShowNothing();
  return true;
}

// An image refused this late is already placed in its sprites: a single
// transparent pixel stands in, so that what draws it shows nothing (a texture
// missing on the device would sample black).
void TextureDX9::ShowNothing() {
  pending_.reset();
  unreadable_ = true;
  mask_.Resize(0, false);
  QL_LOG(u"A texture of %d x %d could not be filled and is not drawn\n").AddArg(width_).AddArg(height_);
  platform::GraphicsDevice* device = Device();
  device_ = device ? device->CreateTexture(1, 1, 1, platform::TextureFormat::kArgb8) : nullptr;
  // One row of one pixel at a pitch of 4: four zero bytes.
  constexpr std::uint8_t kClear[4] = {};
  // If the clear pixel cannot be written, no device texture is kept at all.
  if (device_ && !device_->WriteRows(0, 0, 1, kClear, 4)) device_.reset();
}

const std::shared_ptr<platform::GraphicsTexture>& TextureDX9::GetDeviceTexture() {
  // A texture still pending is filled through FillFromPending before device_ is read.
  if (pending_) FillFromPending();
  return device_;
}

bool TextureDX9::IsCopyable() {
  const std::shared_ptr<platform::GraphicsTexture>& texture = GetDeviceTexture();
  return texture && texture->CanBeCopied();
}

// Whether the image is opaque is learnt here, once, from each band as it
// goes to the device: every draw of it may then skip blending.
DecodeStep TextureDX9::UploadLevels(ImageData& image, std::uint64_t until) {
  if (!filling_) {
    // Sized once per fill, so resumed calls keep adding to the same mask: with keepsHitMask_ set,
    // a 256 x 128 image gets 32768 entries, otherwise none.
    mask_.Resize(keepsHitMask_ ? static_cast<std::uint32_t>(width_) * static_cast<std::uint32_t>(height_) : 0, false);
    filling_ = true;
    fillingOpaque_ = true;
  }
  // Only level 0 is decoded in parts up to until and can return kMore; the other levels are
  // decoded whole afterwards.
  const DecodeStep first = image.DecodePart(RowsOfLevel(image, 0), mask_, until);
  if (first == DecodeStep::kMore) return first;
  filling_ = false;
  DecodeStep filled = first;
  // The loop stops at the first level that fails, and it never runs when level 0 failed.
  for (int level = 1; filled == DecodeStep::kDone && level < image.GetLevelCount(); ++level)
    if (image.DecodeLevel(level, RowsOfLevel(image, level)) != QL_OK) filled = DecodeStep::kFailed;
  alphaBand_ = {};
  // opaque_ changes only on a complete fill; a failed fill leaves the false that MakeDeviceTexture
  // set.
  if (filled == DecodeStep::kDone) opaque_ = fillingOpaque_;
  return filled;
}

LevelRows TextureDX9::RowsOfLevel(const ImageData& image, int level) {
  const ImageCompression compression = image.GetCompression();
  // Each level halves the size but never goes below 1: a 100 x 30 image has level 3 at 12 x 3 and
  // level 5 at 3 x 1.
  const int width = std::max(1, width_ >> level);
  const int height = std::max(1, height_ >> level);
  // Compressed rows are rows of blocks, four pixels high.
  const int pixelsPerRow = compression == ImageCompression::kNone ? 1 : 4;
  return [this, compression, level, width, height, pixelsPerRow](int first, int count, const std::uint8_t* rows,
                                                                 int pitch) {
    // first and count are in rows of blocks for compressed images and are clipped to the level
    // height: height 6, first 1 and count 1 give min(4, 6 - 4) = 2 pixel rows.
    const int pixelRows = std::min(count * pixelsPerRow, height - first * pixelsPerRow);
    fillingOpaque_ = fillingOpaque_ && EveryPixelOpaque(compression, rows, pitch, width, pixelRows);
    if (device_->GetFormat() != platform::TextureFormat::kAlpha8)
      return device_->WriteRows(level, first, count, rows, pitch);
    // For kAlpha8, byte 3 of each four-byte pixel is copied into a tightly packed band whose pitch
    // is the level width.
    alphaBand_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
      const std::uint8_t* pixel = rows + static_cast<std::ptrdiff_t>(row) * pitch + 3;
      std::uint8_t* alpha = alphaBand_.data() + static_cast<std::ptrdiff_t>(row) * width;
      for (int x = 0; x < width; ++x, pixel += 4) alpha[x] = *pixel;
    }
    return device_->WriteRows(level, first, count, alphaBand_.data(), width);
  };
}

QLResultEnum TextureDX9::Create(Render& render, std::unique_ptr<TextureDX9>* out) {
  std::unique_ptr<Texture> created;
  if (const QLResultEnum result = render.CreateTexture(created); result != QL_OK) return result;
  // For any other texture type, created still owns the object and destroys it on return.
  auto* texture = dynamic_cast<TextureDX9*>(created.get());
  if (!texture) return QL_FAIL;
  created.release();
  out->reset(texture);
  return QL_OK;
}

QLResultEnum TextureDX9::CreateRenderTarget(int width, int height) {
  width_ = width;
  height_ = height;
  renderTarget_ = true;
  dynamic_ = false;
  opaque_ = false;
  platform::GraphicsDevice* device = Device();
  // Non-positive sizes give no device texture and QL_FAIL, while the sizes and flags above are
  // still stored.
  device_ = device && width > 0 && height > 0 ? device->CreateRenderTarget(width, height) : nullptr;
  return device_ ? QL_OK : QL_FAIL;
}

QLResultEnum TextureDX9::CreateDynamic(int width, int height) {
  width_ = width;
  height_ = height;
  renderTarget_ = false;
  dynamic_ = true;
  opaque_ = false;
  platform::GraphicsDevice* device = Device();
  device_ = device && width > 0 && height > 0 ? device->CreateTexture(width, height, 1, platform::TextureFormat::kArgb8)
                                              : nullptr;
  return device_ ? QL_OK : QL_FAIL;
}

int TextureDX9::GetMaxSide() const {
  const platform::GraphicsDevice* device = Device();
  if (!device) return 0;
  const platform::DeviceCaps caps = device->GetCaps();
  // The smaller of the device's width and height limits; 0 when there is no device.
  return std::min(caps.maxTextureWidth, caps.maxTextureHeight);
}

bool TextureDX9::HitTest(int x, int y) {
  // A point outside the texture misses without filling a pending image.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  if (pending_) FillFromPending();
  // Row-major index: x 3 and y 2 in a texture of width 10 read entry 23.
  return mask_.Get(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width_) + static_cast<std::uint32_t>(x));
}

QLResultEnum TextureDX9::OnResetDevice() {
  // Only render targets and dynamic textures are remade; image textures keep their device texture
  // across a reset, since OnLostDevice never drops it.
  if (renderTarget_) return CreateRenderTarget(width_, height_);
  if (dynamic_) return CreateDynamic(width_, height_);
  return QL_OK;
}

QLResultEnum TextureDX9::OnLostDevice() {
  if (renderTarget_ || dynamic_) device_.reset();
  return QL_OK;
}

QLResultEnum TextureDX9::Lock(std::uint32_t* size, int* pitch, void** bits) {
  platform::LockedLevel locked;
  // Only level 0 of a dynamic texture that has a device texture can be locked. size is height
  // times pitch over 4, a count of four-byte units: 64 rows at pitch 256 give 4096.
  if (!dynamic_ || !device_ || !device_->Lock(0, &locked)) return QL_FAIL;
  *size = static_cast<std::uint32_t>(height_) * static_cast<std::uint32_t>(locked.pitch) / 4;
  *pitch = locked.pitch;
  *bits = locked.bits;
  return QL_OK;
}

// Fails unless the texture is dynamic and still holds a device texture, which it lacks after a
// lost device until the reset.
QLResultEnum TextureDX9::Unlock() { return dynamic_ && device_ && device_->Unlock(0) ? QL_OK : QL_FAIL; }

}  // namespace render
