#pragma once

#include <cstdint>

namespace testing_support {

// Posts events as the desktop would, for a window of the platform layer.
// Keys are named by SDL scancode numbers, the modifiers held by SDL's KMOD
// bits.
void PostKey(std::uint32_t window, int scancode, bool down, bool repeat = false, int modifiers = 0);
void PostText(std::uint32_t window, const char* utf8);
void PostWindowEvent(std::uint32_t window, int event, int data1 = 0, int data2 = 0);
void PostMouseMove(std::uint32_t window, int x, int y);
void PostMouseButton(std::uint32_t window, int x, int y, bool left, bool down, int clicks = 1);
void PostWheel(std::uint32_t window, int x, int y, int notches);
// The displays changed: a monitor came, went or took another size.
void PostDisplayChange();
void PostQuit();

}  // namespace testing_support
