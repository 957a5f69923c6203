#pragma once

#include <cstddef>
#include <cstdint>

namespace w4 {

// Whether the bytes are an Ogg stream read whole: pages one after the other
// from the first byte to the last, each within the bytes and matching its
// checksum, the last one closing the stream. A file cut short, or with a
// byte changed anywhere, is not: the decoder would play what it can of it,
// with a hole or an early end.
bool OggPagesWhole(const std::uint8_t* bytes, std::size_t size);

}  // namespace w4
