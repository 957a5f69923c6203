/*
 * Wraps the OpenGL context of one SDL window. Create makes the context, makes it current and keeps
 * it only for desktop GL 3.3 or later; the destructor deletes it. The other methods pass through
 * to SDL for the drawable size, swap interval, refresh rate and buffer swap.
 */
#include "Platform/GraphicsContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "Platform/LoadedLibraries.h"

namespace platform {

std::shared_ptr<GraphicsContext> GraphicsContext::Create(SDL_Window* window) {
  if (!window) return nullptr;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return nullptr;
  KeepLoadedLibraries();
  // Epoxy gives the version as major times ten plus minor, so 33 is GL 3.3; a context that fails
  // any check is deleted before null is returned.
  if (SDL_GL_MakeCurrent(window, context) != 0 || epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  return std::shared_ptr<GraphicsContext>(new GraphicsContext(window, context));
}

GraphicsContext::~GraphicsContext() { SDL_GL_DeleteContext(context_); }

void GraphicsContext::GetDrawableSize(int* width, int* height) const { SDL_GL_GetDrawableSize(window_, width, height); }

void GraphicsContext::SetVerticalSync(bool on) {
  if (!on) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive where there is: a frame that missed a retrace is shown at once
  // rather than a whole refresh later.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

int GraphicsContext::GetRefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void GraphicsContext::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
