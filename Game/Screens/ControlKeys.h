#pragma once

// The engine key codes the dialog controls answer.
namespace control_keys {

constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
// The main Enter key comes as the keypad's: both share one virtual key, and
// the input reports the higher of their engine codes.
constexpr int kEnter = 271;
constexpr int kUp = 273;
constexpr int kDown = 274;
constexpr int kRight = 275;
constexpr int kLeft = 276;
constexpr int kEnd = 279;

inline bool Activates(int key) { return key == kReturn || key == kEnter || key == kSpace; }

}  // namespace control_keys
