/*
 * Backs vertex and index buffers with device buffers. Create picks the buffer kind and element
 * size, and Make allocates elementSize times count bytes once. Lock and Unlock bracket the writes
 * that Buffer::Take hands out, and Unlock commits only the bytes used.
 */
#include "Core/Render/DX9/BufferImplDX9.h"

#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/VertexFormat.h"

namespace render {

template <class Base>
BufferImplDX9<Base>::BufferImplDX9(RenderDX9* render) : Base(render), renderDX9_(render) {}

template <class Base>
QLResultEnum BufferImplDX9<Base>::Make(platform::BufferKind kind, std::uint32_t elementSize, std::uint32_t count) {
  // Fails when a device buffer already exists, so each buffer is made only once; it also fails
  // without a device or for a zero element size.
  if (device_ || !renderDX9_->GetDevice() || elementSize == 0) return QL_FAIL;
  // Widened to size_t before multiplying, so a product past 4 GiB does not wrap in 32-bit
  // arithmetic where size_t is 64 bits.
  device_ = renderDX9_->GetDevice()->CreateBuffer(kind, std::size_t{elementSize} * count);
  if (!device_) return QL_FAIL;
  this->elementSize_ = elementSize;
  this->capacity_ = count;
  return QL_OK;
}

template <class Base>
QLResultEnum BufferImplDX9<Base>::Lock() {
  void* data = device_ ? device_->Lock() : nullptr;
  if (!data) return QL_FAIL;
  this->SetLocked(data);
  return QL_OK;
}

template <class Base>
QLResultEnum BufferImplDX9<Base>::Unlock() {
  // Locking discarded the old contents: what was handed out is all there is.
  if (!device_ || !device_->Unlock(std::size_t{this->elementSize_} * this->GetUsed())) return QL_FAIL;
  this->SetUnlocked();
  return QL_OK;
}

template <class Base>
QLResultEnum BufferImplDX9<Base>::OnLostDevice() {
  // A buffer still locked when the device is lost is unlocked first, committing what was written;
  // an unlocked one needs nothing.
  if (device_ && device_->IsLocked()) return Unlock();
  return QL_OK;
}

template class BufferImplDX9<VertexBufferImpl>;
template class BufferImplDX9<IndexBufferImpl>;

QLResultEnum VertexBufferImplDX9::Create(const VertexFormat& format, std::uint32_t count, bool) {
  formatId_ = format.id;
  return Make(platform::BufferKind::kVertex, format.stride, count);
}

QLResultEnum IndexBufferImplDX9::Create(std::uint32_t indexSize, std::uint32_t count, bool) {
  // Any index size other than 2 or 4 bytes is refused before a device buffer is made.
  if (indexSize != 2 && indexSize != 4) return QL_FAIL;
  return Make(indexSize == 2 ? platform::BufferKind::kIndex16 : platform::BufferKind::kIndex32, indexSize, count);
}

}  // namespace render
