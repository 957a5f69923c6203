/*
 * Wraps a GL draw framebuffer whose colour is either level 0 of a caller's texture or its own
 * RGBA8 renderbuffer, with an optional 24/8 depth-stencil renderbuffer. Completeness is checked
 * once, at construction, and the renderbuffers it made are deleted with it.
 */
#include "Platform/GraphicsFramebuffer.h"

#include <epoxy/gl.h>

#include <utility>

namespace platform {
namespace {

GLuint MakeRenderbuffer(GLenum format, int width, int height) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return name;
}

}  // namespace

GraphicsFramebuffer::GraphicsFramebuffer(ContextLink context, int width, int height, unsigned colorTexture,
                                         bool depthStencil)
    : context_(std::move(context)), width_(width), height_(height) {
  // Made without disturbing the device's current target.
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  if (colorTexture) {
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
  } else {
    colorStorage_ = MakeRenderbuffer(GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorStorage_);
  }
  if (depthStencil) {
    depthStencil_ = MakeRenderbuffer(GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  }
  // Read while still bound; an incomplete framebuffer is kept all the same, so callers must test
  // IsComplete.
  complete_ = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
}

GraphicsFramebuffer::~GraphicsFramebuffer() {
  if (context_.expired()) return;
  glDeleteFramebuffers(1, &framebuffer_);
  // A texture used as colour is not deleted here: the framebuffer only refers to it.
  const GLuint storage[] = {colorStorage_, depthStencil_};
  // Names left at 0 (texture colour, no depth-stencil) are ignored by GL, so both can go in one
  // call.
  glDeleteRenderbuffers(2, storage);
}

}  // namespace platform
