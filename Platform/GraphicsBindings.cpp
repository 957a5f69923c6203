/*
 * Shadows GL's program, per-stage textures, array and element buffers and vertex attribute
 * pointers in shared_ptrs, skipping any call whose target already holds the same object and
 * counting each real bind in the shared counters. With checking on, each bind also queries GL and
 * counts a redundantBinds hit when GL already had that state. PointAttributes binds the vertex
 * buffer itself and keeps enabledAttributes_ as a bitmask of enabled locations.
 */
#include "Platform/GraphicsBindings.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

// Reads one integer binding from GL; it is used only when checking.
GLuint Bound(GLenum binding) {
  GLint name = 0;
  glGetIntegerv(binding, &name);
  return static_cast<GLuint>(name);
}

// Direct3D colours are 0xAARRGGBB words: bytes B, G, R, A in memory.
GLint Size(const VertexAttribute& attribute) { return attribute.packedColor ? GL_BGRA : attribute.components; }
// Packed colours are four unsigned bytes, normalised below so that 255 reads as 1.0; every other
// attribute is float.
GLenum Type(const VertexAttribute& attribute) { return attribute.packedColor ? GL_UNSIGNED_BYTE : GL_FLOAT; }

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void GraphicsBindings::UseProgram(const std::shared_ptr<GraphicsProgram>& program) {
  // Identity of the shared_ptr decides; a null program binds name 0.
  if (program == program_) return;
  const GLuint name = program ? program->name_ : 0;
  if (checking_ && Bound(GL_CURRENT_PROGRAM) == name) ++counters_.redundantBinds;
  glUseProgram(name);
  program_ = program;
  ++counters_.programBinds;
}

void GraphicsBindings::BindTexture(int stage, const std::shared_ptr<GraphicsTexture>& texture) {
  // stage serves both as the index into textures_ and as the offset from GL_TEXTURE0.
  auto& bound = textures_[static_cast<std::size_t>(stage)];
  if (texture == bound) return;
  const GLuint name = texture ? texture->name_ : 0;
  // Filling a texture makes another unit active: the unit is always chosen.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
  if (checking_ && Bound(GL_TEXTURE_BINDING_2D) == name) ++counters_.redundantBinds;
  glBindTexture(GL_TEXTURE_2D, name);
  bound = texture;
  ++counters_.textureBinds;
}

void GraphicsBindings::BindVertices(const std::shared_ptr<GraphicsBuffer>& buffer) {
  if (buffer == vertices_) return;
  if (checking_ && Bound(GL_ARRAY_BUFFER_BINDING) == buffer->name_) ++counters_.redundantBinds;
  glBindBuffer(GL_ARRAY_BUFFER, buffer->name_);
  vertices_ = buffer;
  ++counters_.bufferBinds;
}

void GraphicsBindings::BindIndices(const std::shared_ptr<GraphicsBuffer>& buffer) {
  if (buffer == indices_) return;
  if (checking_ && Bound(GL_ELEMENT_ARRAY_BUFFER_BINDING) == buffer->name_) ++counters_.redundantBinds;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer->name_);
  indices_ = buffer;
  ++counters_.bufferBinds;
}

void GraphicsBindings::PointAttributes(const std::shared_ptr<GraphicsBuffer>& buffer, std::uint32_t fvf,
                                       const VertexLayout& layout, int stride) {
  // The base is part of the source, so a fresh upload at a new offset re-points the attributes
  // even with the same buffer, fvf and stride.
  const AttributeSource source{buffer, buffer->GetBase(), fvf, stride};
  if (source == attributes_) return;
  if (checking_ && AttributesAlreadyPointed(source, layout)) ++counters_.redundantBinds;
  // glVertexAttribPointer takes its buffer from GL_ARRAY_BUFFER, so that binding must come first.
  BindVertices(buffer);
  unsigned wanted = 0;
  for (const VertexAttribute& attribute : layout.GetAttributes()) {
    const auto location = static_cast<GLuint>(attribute.location);
    wanted |= 1u << location;
    // The pointer is the upload's base plus the attribute offset: base 4096 and offset 12 give
    // 4108.
    glVertexAttribPointer(location, Size(attribute), Type(attribute), attribute.packedColor ? GL_TRUE : GL_FALSE,
                          stride, Offset(source.base + static_cast<std::size_t>(attribute.offset)));
  }
  for (GLuint location = 0; location < kVertexLocations; ++location) {
    const unsigned bit = 1u << location;
    // Only locations whose state differs are toggled: enabled 0b0111 and wanted 0b0101 disable
    // location 1 alone.
    if ((wanted ^ enabledAttributes_) & bit) {
      (wanted & bit) ? glEnableVertexAttribArray(location) : glDisableVertexAttribArray(location);
    }
  }
  enabledAttributes_ = wanted;
  attributes_ = source;
  ++counters_.attributeSetups;
}

bool GraphicsBindings::AttributesAlreadyPointed(const AttributeSource& source, const VertexLayout& layout) const {
  unsigned wanted = 0;
  for (const VertexAttribute& attribute : layout.GetAttributes()) {
    const auto location = static_cast<GLuint>(attribute.location);
    wanted |= 1u << location;
    GLint buffer = 0, enabled = 0, size = 0, type = 0, gap = 0;
    void* offset = nullptr;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &gap);
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
    // Buffer, enabled flag, size, type, stride and pointer must all match for each layout
    // attribute.
    if (static_cast<GLuint>(buffer) != source.buffer->name_ || !enabled || size != Size(attribute) ||
        static_cast<GLenum>(type) != Type(attribute) || gap != source.stride ||
        offset != Offset(source.base + static_cast<std::size_t>(attribute.offset))) {
      return false;
    }
  }
  for (GLuint location = 0; location < kVertexLocations; ++location) {
    GLint enabled = 0;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    // Any enabled location outside the layout also means the state differs.
    if (!(wanted & (1u << location)) && enabled) return false;
  }
  return true;
}

}  // namespace platform
