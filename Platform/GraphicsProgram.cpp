/*
 * Compiles and links a vertex and a pixel shader, then looks up the uniforms the device feeds:
 * each stage's constant register array, the position fix-up and the texture stage samplers. Create
 * is the only way in. Any failure gives null with messages in errors, and a GL program already
 * made is deleted by the destructor. Sampler units are set once here, and the program in use
 * beforehand is restored.
 */
#include "Platform/GraphicsProgram.h"

#include <epoxy/gl.h>

#include <utility>

#include "Platform/GraphicsStates.h"

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  // The length counts the terminating NUL; a length of 0 gives an empty log.
  isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length), '\0');
  isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
  // Cut at the first NUL, dropping the terminator GL wrote into the last byte.
  return log.c_str();
}

// Zero when the shader does not compile; its messages are added to errors.
GLuint Compile(GLenum stage, const std::string& source, const char* label, std::string* errors) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  *errors += std::string(label) + ": " + InfoLog(shader, false);
  glDeleteShader(shader);
  return 0;
}

std::pair<GLint, int> FindArray(GLuint program, const char* name) {
  GLuint index = GL_INVALID_INDEX;
  glGetUniformIndices(program, 1, &name, &index);
  // An array the program lacks or does not use is reported as location -1 with no registers.
  if (index == GL_INVALID_INDEX) return {-1, 0};
  GLint size = 0;
  glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_SIZE, &size);
  return {glGetUniformLocation(program, name), size};
}

}  // namespace

GraphicsProgram::GraphicsProgram(ContextLink context, unsigned name) : context_(std::move(context)), name_(name) {}

GraphicsProgram::~GraphicsProgram() {
  if (!context_.expired()) glDeleteProgram(name_);
}

std::unique_ptr<GraphicsProgram> GraphicsProgram::Create(ContextLink context, const std::string& vertexSource,
                                                         const std::string& pixelSource, std::string* errors) {
  errors->clear();
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, "vertex shader", errors);
  const GLuint pixel = Compile(GL_FRAGMENT_SHADER, pixelSource, "pixel shader", errors);
  // Both stages are compiled before this check so that errors holds both logs; GL ignores deleting
  // a zero name.
  if (!vertex || !pixel) {
    glDeleteShader(vertex);
    glDeleteShader(pixel);
    return nullptr;
  }
  const GLuint name = glCreateProgram();
  glAttachShader(name, vertex);
  glAttachShader(name, pixel);
  glLinkProgram(name);
  // The shaders stay attached and are freed with the program.
  glDeleteShader(vertex);
  glDeleteShader(pixel);
  // Owned before the link check, so each early return below deletes the GL program.
  std::unique_ptr<GraphicsProgram> program(new GraphicsProgram(std::move(context), name));
  GLint linked = GL_FALSE;
  glGetProgramiv(name, GL_LINK_STATUS, &linked);
  if (!linked) {
    *errors = "link: " + InfoLog(name, true);
    return nullptr;
  }

  const auto [vertexLocation, vertexRegisters] = FindArray(name, "lf_VertexConstants");
  const auto [pixelLocation, pixelRegisters] = FindArray(name, "lf_PixelConstants");
  program->vertexConstants_ = {vertexLocation, vertexRegisters};
  program->pixelConstants_ = {pixelLocation, pixelRegisters};
  program->positionFixupLocation_ = glGetUniformLocation(name, "lf_PositionFixup");
  // The fix-up is required: without it, positions would reach GL in Direct3D's conventions.
  if (program->positionFixupLocation_ < 0) {
    *errors = "vertex shader: the position fix-up is missing";
    return nullptr;
  }
  // Sampler units are fixed per program, not per draw. The device's program
  // stays in use: it binds a program only when it changes.
  GLint inUse = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
  glUseProgram(name);
  for (int stage = 0; stage < kTextureStages; ++stage) {
    const GLint sampler = glGetUniformLocation(name, ("lf_Sampler" + std::to_string(stage)).c_str());
    // Sampler i reads texture unit i; samplers a shader omits are skipped.
    if (sampler >= 0) glUniform1i(sampler, stage);
  }
  glUseProgram(static_cast<GLuint>(inUse));
  return program;
}

}  // namespace platform
