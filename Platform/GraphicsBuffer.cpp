#include "Platform/GraphicsBuffer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {
namespace {

// Every upload starts on such a boundary, which suits any vertex attribute
// and index size.
constexpr std::size_t kRangeAlignment = 16;

}  // namespace

GraphicsBuffer::GraphicsBuffer(ContextLink context, BufferKind kind, std::size_t size)
    : context_(std::move(context)),
      kind_(kind),
      size_(size),
      data_(std::make_unique_for_overwrite<std::uint8_t[]>(size)),
      changedBytes_(size) {
  glGenBuffers(1, &name_);
}

GraphicsBuffer::~GraphicsBuffer() {
  if (!context_.expired()) glDeleteBuffers(1, &name_);
}

int GraphicsBuffer::GetIndexSize() const {
  switch (kind_) {
    case BufferKind::kIndex16: return 2;
    case BufferKind::kIndex32: return 4;
    case BufferKind::kVertex: break;
  }
  return 0;
}

void* GraphicsBuffer::Lock() {
  if (locked_) return nullptr;
  locked_ = true;
  return data_.get();
}

bool GraphicsBuffer::Unlock() { return Unlock(size_); }

bool GraphicsBuffer::Unlock(std::size_t writtenBytes) {
  if (!locked_) return false;
  locked_ = false;
  changed_ = true;
  changedBytes_ = std::min(writtenBytes, size_);
  return true;
}

void GraphicsBuffer::Upload(unsigned target, GraphicsCounters& counters) {
  changed_ = false;
  if (changedBytes_ == 0) return;
  std::size_t start = (head_ + kRangeAlignment - 1) / kRangeAlignment * kRangeAlignment;
  // Unsynchronised: no draw made so far reads this range.
  GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
  if (!stored_) {
    // The store may be allocated without being filled: only the uploaded
    // ranges are ever read.
    glBufferData(target, static_cast<GLsizeiptr>(size_), nullptr, GL_STREAM_DRAW);
    stored_ = true;
    start = 0;
    ++counters.bufferStores;
  } else if (start + changedBytes_ > size_) {
    // Full: invalidated whole and written from its start again. A driver
    // whose draws still read the store gives them the old one; the software
    // rasteriser, done with the vertices once it has the draw, keeps it.
    // A store made anew was allocated at each wrap instead, and the holes the
    // old ones left, taken by smaller allocations, grew the heap each level.
    access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    start = 0;
    ++counters.bufferStores;
  }
  const auto offset = static_cast<GLintptr>(start);
  const auto bytes = static_cast<GLsizeiptr>(changedBytes_);
  void* range = glMapBufferRange(target, offset, bytes, access);
  if (range) {
    std::memcpy(range, data_.get(), changedBytes_);
    glUnmapBuffer(target);
  } else {
    glBufferSubData(target, offset, bytes, data_.get());
  }
  base_ = start;
  head_ = start + changedBytes_;
  ++counters.bufferUploads;
  counters.uploadedBytes += changedBytes_;
}

}  // namespace platform
