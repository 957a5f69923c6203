/*
 * Builds SDL events by hand and pushes them onto SDL's event queue, each aimed at a window id
 * where the event has one, so a test's keys, text, window changes, mouse moves, clicks, wheel
 * turns, display changes and quit are read from the queue like input from the desktop. Each
 * function zero-fills its event first, so any field it does not set reads as zero.
 */
#include "tests/Support/SyntheticEvents.h"

#include <SDL.h>

#include <cstring>

namespace testing_support {

void PostKey(std::uint32_t window, int scancode, bool down, bool repeat, int modifiers) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  event.key.keysym.mod = static_cast<Uint16>(modifiers);
  SDL_PushEvent(&event);
}

void PostText(std::uint32_t window, const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window;
  // Copies at most one byte less than the buffer holds; the zero-filled last byte stays as the
  // terminator, so longer text is cut off rather than left unterminated.
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  SDL_PushEvent(&event);
}

void PostWindowEvent(std::uint32_t window, int kind, int data1, int data2) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window;
  event.window.event = static_cast<Uint8>(kind);
  event.window.data1 = data1;
  event.window.data2 = data2;
  SDL_PushEvent(&event);
}

void PostMouseMove(std::uint32_t window, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

void PostMouseButton(std::uint32_t window, int x, int y, bool left, bool down, int clicks) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window;
  // Any button other than left is posted as the right one.
  event.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

void PostWheel(std::uint32_t window, int x, int y, int notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = window;
  // Notches go on the vertical axis only; horizontal scrolling stays zero.
  event.wheel.y = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  SDL_PushEvent(&event);
}

void PostDisplayChange() {
  SDL_Event event{};
  event.type = SDL_DISPLAYEVENT;
  event.display.event = SDL_DISPLAYEVENT_CONNECTED;
  SDL_PushEvent(&event);
}

void PostQuit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}

}  // namespace testing_support
