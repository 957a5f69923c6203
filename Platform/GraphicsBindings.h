#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "Platform/GraphicsBuffer.h"
#include "Platform/GraphicsCounters.h"
#include "Platform/GraphicsProgram.h"
#include "Platform/GraphicsStates.h"
#include "Platform/GraphicsTexture.h"
#include "Platform/GraphicsVertexLayout.h"

namespace platform {

// The program, the stages' textures, the buffers and the vertex attribute
// pointers that GL has bound, as the device bound them: a bind of what is
// bound already is left out. It holds what GL has bound, so that no GL name
// is freed, and handed out again, while still bound. Everything else that
// binds such objects (making programs, filling textures) puts back what was
// bound. With checking on, each bind first asks GL what it has bound and
// counts the binds of what it had, which would be a fault of this shadow.
class GraphicsBindings {
 public:
  explicit GraphicsBindings(GraphicsCounters& counters) : counters_(counters) {}

  void UseProgram(const std::shared_ptr<GraphicsProgram>& program);
  void BindTexture(int stage, const std::shared_ptr<GraphicsTexture>& texture);
  void BindVertices(const std::shared_ptr<GraphicsBuffer>& buffer);
  void BindIndices(const std::shared_ptr<GraphicsBuffer>& buffer);
  // Points the layout's attributes, fvf its code, at the buffer's last upload.
  void PointAttributes(const std::shared_ptr<GraphicsBuffer>& buffer, std::uint32_t fvf, const VertexLayout& layout,
                       int stride);

  void SetChecking(bool on) { checking_ = on; }
  const GraphicsTexture* BoundTexture(int stage) const { return textures_[static_cast<std::size_t>(stage)].get(); }

 private:
  struct AttributeSource {
    std::shared_ptr<GraphicsBuffer> buffer;
    std::size_t base = 0;
    std::uint32_t fvf = 0;
    int stride = 0;
    bool operator==(const AttributeSource&) const = default;
  };

  // Checking only: whether GL's attribute state already is what the layout asks.
  bool AttributesAlreadyPointed(const AttributeSource& source, const VertexLayout& layout) const;

  GraphicsCounters& counters_;
  bool checking_ = false;
  std::shared_ptr<GraphicsProgram> program_;
  std::array<std::shared_ptr<GraphicsTexture>, kTextureStages> textures_;
  std::shared_ptr<GraphicsBuffer> vertices_;
  std::shared_ptr<GraphicsBuffer> indices_;
  AttributeSource attributes_;
  unsigned enabledAttributes_ = 0;
};

}  // namespace platform
