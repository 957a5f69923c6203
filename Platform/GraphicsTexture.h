#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/GraphicsContext.h"
#include "Platform/GraphicsFormats.h"
#include "Platform/GraphicsFramebuffer.h"

namespace platform {

struct LockedLevel {
  void* bits = nullptr;
  int pitch = 0;  // bytes from one row (of pixels or of blocks) to the next
};

// A 2D texture with mip levels, filled level by level through Lock/Unlock,
// or a render target the device draws into. Rows are stored top row first,
// so texture coordinate v = 0 is the top edge.
class GraphicsTexture {
 public:
  ~GraphicsTexture();
  GraphicsTexture(const GraphicsTexture&) = delete;
  GraphicsTexture& operator=(const GraphicsTexture&) = delete;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetLevels() const { return levels_; }
  TextureFormat GetFormat() const { return format_; }
  bool IsRenderTarget() const { return target_ != nullptr; }

  // Hands out the level for writing in full: what it held before is not read
  // back. Fails on a render target, on a level out of range, and while a
  // level is locked.
  bool Lock(int level, LockedLevel* out);
  // Uploads the level; sampling uses the levels written from 0 on.
  bool Unlock(int level);
  // Uploads rows first..first+count-1 of the level (rows of pixels, or of
  // 4x4 blocks) straight from the caller's memory, where they lie pitch
  // bytes apart: a large picture then reaches the device a band at a time,
  // never whole beside it. Compressed rows must lie tight. Rows not yet
  // written hold whatever the driver gave the level.
  bool WriteRows(int level, int first, int count, const void* rows, int pitch);
  // Whether the device's copy can read it: uncompressed, over a framebuffer
  // the driver accepts.
  bool CanBeCopied() { return ReadFramebuffer() != nullptr; }

 private:
  friend class GraphicsBindings;
  friend class GraphicsDevice;
  GraphicsTexture(ContextLink context, int width, int height, int levels, TextureFormat format);

  static std::unique_ptr<GraphicsTexture> Create(ContextLink context, int width, int height, int levels,
                                                 TextureFormat format);
  static std::unique_ptr<GraphicsTexture> CreateTarget(ContextLink context, int width, int height);
  void Bind() const;
  void UpdateMaxLevel();
  // Over level 0, made when first read from; null for a compressed texture,
  // which no framebuffer can hold.
  const GraphicsFramebuffer* ReadFramebuffer();
  // Rows first..first+count-1 of the level, lying tight or as the unpack
  // row length says.
  void Upload(int level, int first, int count, const void* rows);

  ContextLink context_;
  int width_;
  int height_;
  int levels_;
  TextureFormat format_;
  unsigned name_ = 0;
  std::unique_ptr<GraphicsFramebuffer> target_;
  std::unique_ptr<GraphicsFramebuffer> readSource_;
  std::vector<bool> written_;
  std::unique_ptr<std::uint8_t[]> staging_;
  std::size_t stagingBytes_ = 0;
  int lockedLevel_ = -1;
};

}  // namespace platform
