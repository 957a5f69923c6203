/*
 * A buffer with a Render registers on construction and unregisters on destruction. SetLocked and
 * SetUnlocked both restart handing out at element zero.
 */
#include "Core/Render/Buffer.h"

#include "Core/Render/Render.h"

namespace render {

Buffer::Buffer(Render* render) : render_(render) {
  if (render_) render_->RegisterBuffer(this);
}

Buffer::~Buffer() {
  if (render_) render_->UnregisterBuffer(this);
}

void Buffer::SetLocked(void* data) {
  locked_ = true;
  data_ = static_cast<unsigned char*>(data);
  used_ = 0;
}

void Buffer::SetUnlocked() {
  locked_ = false;
  data_ = nullptr;
  used_ = 0;
}

}  // namespace render
