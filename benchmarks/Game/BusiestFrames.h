#pragma once

namespace game_bench {

// The frames measured around the campaign's busiest moment run at the
// player's normal speed, from about a second before it to three after.
inline constexpr int kMeasuredFrames = 240;
inline constexpr int kFramesBeforePeak = 30;
// The refresh rate of the display the paced frames are shown at.
inline constexpr int kDisplayRate = 60;

}  // namespace game_bench
