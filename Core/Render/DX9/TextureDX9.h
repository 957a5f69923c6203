#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Render/AlphaHitMask.h"
#include "Core/Render/ImageData.h"
#include "Core/Render/Texture.h"
#include "Platform/GraphicsTexture.h"

namespace platform {
class GraphicsDevice;
}

namespace render {

// A texture on the graphics device: filled once from an image file (at once,
// or when it is first drawn or hit-tested), or a render target, or a dynamic
// texture the caller rewrites. The device drops the last two on a loss; they
// come back empty on reset.
class TextureDX9 : public Texture {
 public:
  explicit TextureDX9(Render* render);
  ~TextureDX9() override;

  // A new texture of the Render's device, still without pixels. Every Render
  // here makes device textures, so anything else is refused.
  static QLResultEnum Create(Render& render, std::unique_ptr<TextureDX9>* out);

  QLResultEnum CreateFromImage(ImageData& image);
  // Takes the size from the loaded image now and its pixels when the texture
  // is first needed: a sprite sheet that is never drawn costs no decoding and
  // no device memory. The image must not read its stream any more. A texture
  // whose pixels then cannot be read shows nothing.
  void CreateOnFirstUse(std::unique_ptr<ImageData> image);
  // Fills a texture that waits for its pixels a part at a time, until the
  // clock reads until (platform::ReadCounter), so that the work can go into
  // moments the player does not wait on; the first draw finishes what is
  // left. True once the texture has its pixels or has shown that it cannot.
  bool FillAhead(std::uint64_t until);
  bool WaitsForPixels() const { return pending_ != nullptr; }
  // The pixels it waited for could not be read, or the device could not
  // hold them: it shows nothing.
  bool IsUnreadable() const { return unreadable_; }
  // An image drawn white, such as a font's glyph page, keeps only its alpha
  // on the device, a quarter of its pixels' memory. Asked before the fill.
  void KeepOnlyAlpha() { onlyAlpha_ = true; }
  // A texture nothing picks by its pixels, such as a sheet of sprites that
  // only the world draws, keeps no hit mask (a bit a pixel, 1.9 MB for the
  // map's sheet): HitTest answers false. Asked before the fill.
  void KeepNoHitMask() { keepsHitMask_ = false; }
  QLResultEnum CreateRenderTarget(int width, int height);
  QLResultEnum CreateDynamic(int width, int height);

  // The longest side the device takes; 0 without a device.
  int GetMaxSide() const;

  // True on a pixel whose alpha the image's decoder counted as opaque.
  bool HitTest(int x, int y);
  // Every pixel of the filled image has full alpha: drawn over anything, it
  // replaces it. False while the pixels wait for the first use.
  bool IsOpaque() const { return opaque_; }

  QLResultEnum OnResetDevice() override;
  QLResultEnum OnLostDevice() override;

  // Dynamic textures only: the whole level 0 for writing, size in pixels.
  QLResultEnum Lock(std::uint32_t* size, int* pitch, void** bits);
  QLResultEnum Unlock();

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool IsRenderTarget() const { return renderTarget_; }
  const std::shared_ptr<platform::GraphicsTexture>& GetDeviceTexture();
  // The device can read its pixels for a copy: they lie uncompressed and a
  // framebuffer holds them. Asked before a copy is recorded, so that a
  // texture the driver cannot read is drawn instead of failing the frame.
  bool IsCopyable();
  void SetDeviceTexture(std::shared_ptr<platform::GraphicsTexture> texture) { device_ = std::move(texture); }

 private:
  platform::GraphicsDevice* Device() const;
  QLResultEnum MakeDeviceTexture(ImageData& image);
  // Level 0 from where it stands, a part at a time until the clock reads
  // until (0 for all of it), then every further level.
  DecodeStep UploadLevels(ImageData& image, std::uint64_t until);
  // Decodes and uploads the pixels of CreateOnFirstUse, once, going on from
  // what FillAhead filled.
  void FillFromPending() { FillAhead(0); }
  // Where the decoder hands the rows of a level: straight to the device, or
  // only their alpha for a texture that keeps no more.
  LevelRows RowsOfLevel(const ImageData& image, int level);
  void ShowNothing();

  std::shared_ptr<platform::GraphicsTexture> device_;
  AlphaHitMask mask_;
  std::unique_ptr<ImageData> pending_;
  bool onlyAlpha_ = false;
  bool keepsHitMask_ = true;
  // The alpha of the band being handed to the device, for such an image.
  std::vector<std::uint8_t> alphaBand_;
  // Level 0 goes on being filled between the parts of a fill; whether every
  // pixel so far was opaque.
  bool filling_ = false;
  bool fillingOpaque_ = false;
  int width_ = 0;
  int height_ = 0;
  bool renderTarget_ = false;
  bool dynamic_ = false;
  bool opaque_ = false;
  bool unreadable_ = false;
};

}  // namespace render
