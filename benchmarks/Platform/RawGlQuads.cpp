/*
 * Draws textured, alpha-blended quads with plain OpenGL 3.3 core as a baseline for frame timings.
 * Create starts the platform and opens a window and context. It then builds, once, the off-screen
 * target, shader program, generated texture and vertex array, and leaves all of them bound. Draw
 * relies on those bindings: it rebuilds the vertex and index arrays in reused vectors, uploads
 * them, issues one indexed draw and waits on glFinish. Objects owns every handle and releases it
 * when the frame is destroyed, including after a failed Create.
 */
#include "benchmarks/Platform/RawGlQuads.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/GraphicsContext.h"
#include "Platform/NativeWindow.h"
#include "Platform/Session.h"

namespace raw_gl {
namespace {

// Maps pixels, with the origin at the top left, to clip space. On an 800 x 600 screen (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1), so y grows downwards as it does on screen.
constexpr const char* kVertexShader = R"(#version 330 core
uniform vec2 screen;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoord;
layout(location = 2) in vec4 colour;
out vec2 uv;
out vec4 tint;
void main() {
  gl_Position = vec4(position / screen * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
  uv = texCoord;
  tint = colour;
}
)";

// Draw sends opaque white as the tint, so the texture's own alpha alone decides the blending.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D image;
in vec2 uv;
in vec4 tint;
out vec4 colour;
void main() { colour = texture(image, uv) * tint; }
)";

// Twenty bytes per vertex. The colour is read as four normalised bytes, and Draw only sends bytes
// of 255, so their order in memory does not change the result.
struct Vertex {
  float x, y, u, v;
  std::uint32_t rgba;
};

GLuint CompileShader(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint LinkProgram() {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) return program;
  glDeleteProgram(program);
  return 0;
}

// Opaque in the middle of each cell, fading towards its edges, so that
// blending has something to do.
std::vector<std::uint32_t> MakeTexels(const QuadSet& set) {
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(set.textureSize) * set.textureSize);
  for (int y = 0; y < set.textureSize; ++y) {
    for (int x = 0; x < set.textureSize; ++x) {
      // edge is the distance in texels to the nearest border of the texel's cell. Alpha is
      // therefore 0 on the border, then 64, 128 and 192 one to three texels in, and 255 from four
      // texels in, where 4 * 64 = 256 is clamped. With 20-wide cells in a 512 texture, the last 12
      // columns form a partial cell.
      const int edge = std::min(std::min(x % set.quadWidth, set.quadWidth - 1 - x % set.quadWidth),
                                std::min(y % set.quadHeight, set.quadHeight - 1 - y % set.quadHeight));
      const auto alpha = static_cast<std::uint32_t>(std::min(255, edge * 64));
      // With GL_RGBA and unsigned bytes, a little-endian host stores this as red, green and blue
      // at 255, followed by the alpha byte.
      texels[static_cast<std::size_t>(y) * set.textureSize + x] = alpha << 24 | 0x00FFFFFFu;
    }
  }
  return texels;
}

}  // namespace

struct QuadFrame::Objects {
  // GL names are deleted only while a context exists, and GL ignores deleting the name 0, so names
  // a failed Create never made cause no error. The context is released before its window is
  // destroyed, and Shutdown pairs with the Startup in Create.
  ~Objects() {
    if (context) {
      glDeleteVertexArrays(1, &vertexArray);
      const GLuint buffers[] = {vertexBuffer, indexBuffer};
      glDeleteBuffers(2, buffers);
      glDeleteTextures(1, &texture);
      glDeleteProgram(program);
      glDeleteFramebuffers(1, &framebuffer);
      glDeleteRenderbuffers(1, &colour);
    }
    context.reset();
    window.Destroy();
    platform::Shutdown();
  }

  QuadSet set{};
  int width = 0;
  int height = 0;
  platform::NativeWindow window;
  std::shared_ptr<platform::GraphicsContext> context;
  GLuint framebuffer = 0, colour = 0, program = 0, texture = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
};

QuadFrame::QuadFrame(std::unique_ptr<Objects> objects) : objects_(std::move(objects)) {}

QuadFrame::~QuadFrame() = default;

std::unique_ptr<QuadFrame> QuadFrame::Create(const QuadSet& set, int width, int height) {
  // Comes before anything that can fail, because Objects' destructor calls Shutdown on every
  // return path, including the early null returns.
  platform::Startup();
  auto gl = std::make_unique<Objects>();
  gl->set = set;
  gl->width = width;
  gl->height = height;
  if (!gl->window.Create("raw GL quads", 0, 0, width, height, true)) return nullptr;
  gl->context = platform::GraphicsContext::Create(gl->window.GetHandle());
  if (!gl->context) return nullptr;
  gl->program = LinkProgram();
  if (!gl->program) return nullptr;

  glGenRenderbuffers(1, &gl->colour);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->colour);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &gl->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
  glViewport(0, 0, width, height);

  const std::vector<std::uint32_t> texels = MakeTexels(set);
  glGenTextures(1, &gl->texture);
  glBindTexture(GL_TEXTURE_2D, gl->texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, set.textureSize, set.textureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glUseProgram(gl->program);
  glUniform2f(glGetUniformLocation(gl->program, "screen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(glGetUniformLocation(gl->program, "image"), 0);

  glGenVertexArrays(1, &gl->vertexArray);
  glBindVertexArray(gl->vertexArray);
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  gl->vertexBuffer = buffers[0];
  gl->indexBuffer = buffers[1];
  glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
  // Bound after the vertex array, so the vertex array records the index buffer. The array buffer
  // binding is captured per attribute by the pointer calls below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, rgba)));
  for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  return std::unique_ptr<QuadFrame>(new QuadFrame(std::move(gl)));
}

void QuadFrame::Draw(int count) {
  Objects& gl = *objects_;
  const QuadSet& set = gl.set;
  // Atlas cells: 8 x 8 for sprite quads (256 / 32), 25 x 16 for glyph quads (512 / 20 and 512 /
  // 32).
  const int columns = set.textureSize / set.quadWidth;
  const int rows = set.textureSize / set.quadHeight;
  const float cellU = static_cast<float>(set.quadWidth) / static_cast<float>(set.textureSize);
  const float cellV = static_cast<float>(set.quadHeight) / static_cast<float>(set.textureSize);
  gl.vertices.resize(static_cast<std::size_t>(count) * 4);
  gl.indices.resize(static_cast<std::size_t>(count) * 6);
  for (int i = 0; i < count; ++i) {
    // Scatters the quads over the target in steps of 37 and 53 pixels. On an 800-wide target with
    // 32-wide quads, quad 30 gets left = 1110 % 768 = 342. The target must be larger than a quad
    // in each direction.
    const auto left = static_cast<float>(i * 37 % (gl.width - set.quadWidth));
    const auto top = static_cast<float>(i * 53 % (gl.height - set.quadHeight));
    const float right = left + static_cast<float>(set.quadWidth);
    const float bottom = top + static_cast<float>(set.quadHeight);
    // Cells are taken left to right, then top to bottom, wrapping after the last row. With 8
    // columns, quad 10 uses column 2 of row 1, so u = 0.25 and v = 0.125.
    const float u = static_cast<float>(i % columns) * cellU;
    const float v = static_cast<float>(i / columns % rows) * cellV;
    Vertex* quad = &gl.vertices[static_cast<std::size_t>(i) * 4];
    quad[0] = {left, top, u, v, 0xFFFFFFFFu};
    quad[1] = {right, top, u + cellU, v, 0xFFFFFFFFu};
    quad[2] = {right, bottom, u + cellU, v + cellV, 0xFFFFFFFFu};
    quad[3] = {left, bottom, u, v + cellV, 0xFFFFFFFFu};
    const auto base = static_cast<std::uint32_t>(i) * 4;
    std::uint32_t* index = &gl.indices[static_cast<std::size_t>(i) * 6];
    // Two triangles, 0-1-2 and 0-2-3, share the top-left to bottom-right diagonal. 32-bit indices
    // let more than 16384 quads address vertices past 65535.
    index[0] = base;
    index[1] = base + 1;
    index[2] = base + 2;
    index[3] = base;
    index[4] = base + 2;
    index[5] = base + 3;
  }
  glClear(GL_COLOR_BUFFER_BIT);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.vertices.size() * sizeof(Vertex)), gl.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.indices.size() * sizeof(std::uint32_t)),
               gl.indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
  // Blocks until GL has executed the draw, so the caller's timing covers the GPU work, not only
  // command submission.
  glFinish();
}

}  // namespace raw_gl
