#include "Core/Render/ImageData.h"

namespace render {

QLResultEnum ImageData::DecodeLevel(int, int, std::uint8_t*) { return QL_FAIL; }

DecodeStep ImageData::DecodePart(int pitch, std::uint8_t* destination, AlphaHitMask& mask, std::uint64_t) {
  return Decode(pitch, destination, mask) == QL_OK ? DecodeStep::kDone : DecodeStep::kFailed;
}

}  // namespace render
