#pragma once

#include <optional>

struct SDL_Window;

namespace platform {

// What a window manager draws round a window's client area, in pixels.
struct WindowFrame {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  bool operator==(const WindowFrame&) const = default;
};

// The frame the window manager would draw round a window of ours with a
// caption and a fixed client area of that size, asked before such a window
// is shown, so that one is only made where it fits with its frame. No frame
// where no window manager runs, or where the video driver shows no windows
// of other programs; nullopt where a window manager runs but does not say.
std::optional<WindowFrame> EstimateWindowFrame(int clientWidth, int clientHeight);

// The frame the window manager draws round the window now: nullopt while it
// draws none, and where no window manager runs.
std::optional<WindowFrame> DrawnWindowFrame(SDL_Window* window);

// Tests lay windows out in a frame of their choosing, and have the window
// manager draw it; nullopt asks the window manager again.
void OverrideWindowFrame(std::optional<WindowFrame> frame);

}  // namespace platform
