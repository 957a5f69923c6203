#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/GraphicsContext.h"
#include "Platform/GraphicsCounters.h"

namespace platform {

enum class BufferKind { kVertex, kIndex16, kIndex32 };

// Vertices or indices, written through Lock/Unlock into a copy in memory that
// the device uploads before the first draw that reads it after a change. The
// copy is not cleared first: a frame's draws write and upload only the
// ranges they take, and the pages of it that no frame writes are never
// mapped (a frame takes a few of the quads' 1.25 MiB; zeroed, all of it
// stayed resident).
//
// Each upload goes into the GL store after the ranges of earlier uploads,
// where no draw already made reads, so it never waits for those draws; only
// when the store is full is it invalidated whole and written again from its
// start, the driver keeping for the draws that still read it what they read.
class GraphicsBuffer {
 public:
  ~GraphicsBuffer();
  GraphicsBuffer(const GraphicsBuffer&) = delete;
  GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;

  BufferKind GetKind() const { return kind_; }
  std::size_t GetSize() const { return size_; }
  // Bytes per index; 0 for a vertex buffer.
  int GetIndexSize() const;

  // The whole buffer, keeping what was written before; null when already locked.
  void* Lock();
  // False when it was not locked. With a count, only the first writtenBytes
  // changed and nothing beyond them is read before it is written again, so
  // only they are uploaded.
  bool Unlock();
  bool Unlock(std::size_t writtenBytes);
  bool IsLocked() const { return locked_; }

 private:
  friend class GraphicsBindings;
  friend class GraphicsDevice;
  GraphicsBuffer(ContextLink context, BufferKind kind, std::size_t size);

  bool HasChanged() const { return changed_; }
  // With the buffer bound to target: uploads what changed.
  void Upload(unsigned target, GraphicsCounters& counters);
  // Where in the GL store the last upload begins: byte 0 of the copy is there.
  std::size_t GetBase() const { return base_; }

  ContextLink context_;
  BufferKind kind_;
  std::size_t size_;
  std::unique_ptr<std::uint8_t[]> data_;
  unsigned name_ = 0;
  bool locked_ = false;
  bool changed_ = true;
  std::size_t changedBytes_ = 0;
  bool stored_ = false;
  std::size_t base_ = 0;
  // The end of the last upload in the store.
  std::size_t head_ = 0;
};

}  // namespace platform
