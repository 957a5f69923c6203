#pragma once

#include <cstdint>

namespace platform {

// What the device asked of GL since its counters were last cleared.
struct GraphicsCounters {
  std::uint64_t draws = 0;
  std::uint64_t clears = 0;
  std::uint64_t programBinds = 0;
  std::uint64_t textureBinds = 0;
  std::uint64_t bufferBinds = 0;
  // Passes that point the vertex attributes of a layout at a buffer.
  std::uint64_t attributeSetups = 0;
  // Passes that send a program the constants and the half pixel.
  std::uint64_t uniformUploads = 0;
  std::uint64_t bufferUploads = 0;
  std::uint64_t uploadedBytes = 0;
  // GL stores of buffers made, or invalidated whole when they were full.
  std::uint64_t bufferStores = 0;
  // Only while the device checks its bindings: binds of what GL already had
  // bound, which the device never needs to make.
  std::uint64_t redundantBinds = 0;
};

// Only while the device counts fills: the pixels one draw rasterised (GL's
// samples passed), the texture it read first and whether it blended.
struct DrawFill {
  const void* texture = nullptr;
  std::uint64_t pixels = 0;
  bool blended = false;
};

}  // namespace platform
