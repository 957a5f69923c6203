#include "Platform/GraphicsTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "Platform/GraphicsStates.h"

namespace platform {
namespace {

// Uploads bind here so that the textures of the stages stay as the device set them.
constexpr GLenum kUploadUnit = GL_TEXTURE0 + kTextureStages;
// Unsized, so that the driver may keep the texels in the BGRA order they
// come in and copy them: asked for RGBA8, Mesa stores RGBA, and the
// software renderer reorders every texel of every upload.
constexpr GLint kSampledFormat = GL_RGBA;

GLenum CompressedFormat(TextureFormat format) {
  switch (format) {
    case TextureFormat::kDxt1:
      return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;  // index 3 of a three-colour block is transparent
    case TextureFormat::kDxt3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    case TextureFormat::kDxt5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    case TextureFormat::kArgb8:
    case TextureFormat::kAlpha8: break;
  }
  return 0;
}

// The format the driver keeps the texels in, and the layout of the rows it
// is given, for the uncompressed formats.
struct PixelLayout {
  GLint stored;
  GLenum rows;
  GLenum type;
};

PixelLayout LayoutOf(TextureFormat format) {
  if (format == TextureFormat::kAlpha8) return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
  return {kSampledFormat, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
}

int FullChainLevels(int width, int height) { return std::bit_width(static_cast<unsigned>(std::max(width, height))); }

}  // namespace

GraphicsTexture::GraphicsTexture(ContextLink context, int width, int height, int levels, TextureFormat format)
    : context_(std::move(context)),
      width_(width),
      height_(height),
      levels_(levels),
      format_(format),
      written_(static_cast<std::size_t>(levels)) {
  glGenTextures(1, &name_);
}

GraphicsTexture::~GraphicsTexture() {
  target_.reset();
  if (!context_.expired()) glDeleteTextures(1, &name_);
}

std::unique_ptr<GraphicsTexture> GraphicsTexture::Create(ContextLink context, int width, int height, int levels,
                                                         TextureFormat format) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) return nullptr;
  if (levels < 1 || levels > FullChainLevels(width, height)) return nullptr;
  std::unique_ptr<GraphicsTexture> texture(new GraphicsTexture(std::move(context), width, height, levels, format));
  if (format == TextureFormat::kAlpha8) {
    texture->Bind();
    const GLint whiteWithAlpha[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, whiteWithAlpha);
  }
  // Each level gets its storage with its first data at Unlock: storage made
  // empty first would be cleared by the driver, only to be overwritten.
  texture->UpdateMaxLevel();
  return texture;
}

std::unique_ptr<GraphicsTexture> GraphicsTexture::CreateTarget(ContextLink context, int width, int height) {
  auto texture = Create(context, width, height, 1, TextureFormat::kArgb8);
  if (!texture) return nullptr;
  texture->Bind();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  texture->written_[0] = true;
  texture->UpdateMaxLevel();
  texture->target_ = std::make_unique<GraphicsFramebuffer>(std::move(context), width, height, texture->name_);
  if (!texture->target_->IsComplete()) return nullptr;
  return texture;
}

bool GraphicsTexture::Lock(int level, LockedLevel* out) {
  if (target_ || lockedLevel_ >= 0 || level < 0 || level >= levels_) return false;
  const int width = LevelExtent(width_, level);
  // The caller writes the whole level: clearing it first would be wasted.
  stagingBytes_ = LevelBytes(format_, width, LevelExtent(height_, level));
  staging_ = std::make_unique_for_overwrite<std::uint8_t[]>(stagingBytes_);
  lockedLevel_ = level;
  out->bits = staging_.get();
  out->pitch = RowPitch(format_, width);
  return true;
}

bool GraphicsTexture::Unlock(int level) {
  if (level != lockedLevel_ || level < 0) return false;
  const int rows =
      static_cast<int>(stagingBytes_ / static_cast<std::size_t>(RowPitch(format_, LevelExtent(width_, level))));
  Upload(level, 0, rows, staging_.get());
  lockedLevel_ = -1;
  staging_.reset();
  return true;
}

bool GraphicsTexture::WriteRows(int level, int first, int count, const void* rows, int pitch) {
  if (target_ || lockedLevel_ == level || level < 0 || level >= levels_ || !rows) return false;
  const int width = LevelExtent(width_, level);
  const int tight = RowPitch(format_, width);
  const int levelRows =
      static_cast<int>(LevelBytes(format_, width, LevelExtent(height_, level)) / static_cast<std::size_t>(tight));
  if (first < 0 || count <= 0 || count > levelRows - first || pitch < tight) return false;
  const bool blocks = IsBlockFormat(format_);
  const int pixelBytes = RowPitch(format_, 1);
  if (blocks ? pitch != tight : pitch % pixelBytes != 0) return false;
  glPixelStorei(GL_UNPACK_ROW_LENGTH, blocks ? 0 : pitch / pixelBytes);
  Upload(level, first, count, rows);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return true;
}

// A whole level uploaded first gives its storage and its pixels at once:
// storage made empty first would be cleared by the driver, only to be
// overwritten.
void GraphicsTexture::Upload(int level, int first, int count, const void* rows) {
  const int width = LevelExtent(width_, level);
  const int height = LevelExtent(height_, level);
  const bool compressed = IsBlockFormat(format_);
  const PixelLayout layout = LayoutOf(format_);
  // Compressed rows are rows of blocks, four pixels high but at the bottom.
  const int top = compressed ? first * 4 : first;
  const int pixelRows = std::min(height - top, compressed ? count * 4 : count);
  const auto bytes = static_cast<GLsizei>(static_cast<std::size_t>(RowPitch(format_, width)) * count);
  Bind();
  // Rows of single bytes need not start on a 4-byte boundary.
  glPixelStorei(GL_UNPACK_ALIGNMENT, format_ == TextureFormat::kAlpha8 ? 1 : 4);
  const bool whole = top == 0 && pixelRows == height;
  if (!written_[static_cast<std::size_t>(level)]) {
    const void* pixels = whole ? rows : nullptr;
    if (compressed) {
      glCompressedTexImage2D(GL_TEXTURE_2D, level, CompressedFormat(format_), width, height, 0,
                             static_cast<GLsizei>(LevelBytes(format_, width, height)), pixels);
    } else {
      glTexImage2D(GL_TEXTURE_2D, level, layout.stored, width, height, 0, layout.rows, layout.type, pixels);
    }
    written_[static_cast<std::size_t>(level)] = true;
    UpdateMaxLevel();
    if (whole) return;
  }
  if (compressed) {
    glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, top, width, pixelRows, CompressedFormat(format_), bytes, rows);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, top, width, pixelRows, layout.rows, layout.type, rows);
  }
}

void GraphicsTexture::Bind() const {
  glActiveTexture(kUploadUnit);
  glBindTexture(GL_TEXTURE_2D, name_);
}

const GraphicsFramebuffer* GraphicsTexture::ReadFramebuffer() {
  if (target_) return target_.get();
  if (format_ != TextureFormat::kArgb8) return nullptr;
  if (!readSource_) readSource_ = std::make_unique<GraphicsFramebuffer>(context_, width_, height_, name_);
  return readSource_->IsComplete() ? readSource_.get() : nullptr;
}

// A mip filter over levels that were never written would sample black.
void GraphicsTexture::UpdateMaxLevel() {
  const auto firstMissing = std::find(written_.begin(), written_.end(), false);
  const auto written = static_cast<int>(firstMissing - written_.begin());
  Bind();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, std::max(0, written - 1));
}

}  // namespace platform
