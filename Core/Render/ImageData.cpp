/*
 * Defaults for decoders: no levels beyond the first, and part-wise decoding that decodes whole in
 * one call.
 */
#include "Core/Render/ImageData.h"

namespace render {

QLResultEnum ImageData::DecodeLevel(int, const LevelRows&) { return QL_FAIL; }

DecodeStep ImageData::DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t) {
  return Decode(out, mask) == QL_OK ? DecodeStep::kDone : DecodeStep::kFailed;
}

}  // namespace render
