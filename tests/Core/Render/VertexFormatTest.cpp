/*
 * Checks each built-in vertex format against its struct. The id must index the format table, and
 * that entry must carry the same id, a stride equal to the struct's size, elements in the struct's
 * order at its field offsets, position at offset zero, and one texture-coordinate set at the
 * offset of u only when the struct has one. The other two tests check the bits a format derives
 * from its texture-coordinate elements, and how PackColor rounds and orders the four channels.
 */
#include "Core/Render/VertexFormat.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "Core/Render/Vertices.h"

namespace {

// Drawing code writes the vertex structs and the device reads them through
// their formats, so each format must describe its struct byte for byte, and
// the id the command stream carries must find it again.
TEST(VertexFormatTest, EachBuiltInFormatDescribesItsVertexStruct) {
  using render::SVertex2D;
  using render::SVertexGeom;
  using render::SVertexRT;
  using Offsets = std::vector<std::pair<std::string, std::size_t>>;
  // texCoords of zero means the struct has no texture coordinates. This cannot clash with a real
  // offset, because position is asserted to sit at offset zero, so u never does.
  struct Case {
    const char* name;
    std::uint32_t id;
    std::size_t size;
    Offsets offsets;
    std::size_t texCoords;
  };
  const Case cases[] = {
      // clang-format off
      {"SVertex2D", SVertex2D::formatId, sizeof(SVertex2D),
       {{"pos", offsetof(SVertex2D, x)}, {"diff", offsetof(SVertex2D, diffuse)},
        {"spec", offsetof(SVertex2D, specular)}, {"tutv", offsetof(SVertex2D, u)}},
       offsetof(SVertex2D, u)},
      {"SVertexGeom", SVertexGeom::formatId, sizeof(SVertexGeom),
       {{"pos", offsetof(SVertexGeom, x)}, {"diff", offsetof(SVertexGeom, diffuse)}}, 0},
      {"SVertexRT", SVertexRT::formatId, sizeof(SVertexRT),
       {{"pos", offsetof(SVertexRT, x)}, {"tutv", offsetof(SVertexRT, u)}}, offsetof(SVertexRT, u)},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This is an ASSERT rather than an EXPECT, so GetVertexFormat is never called with an id past
    // the end of the table.
    ASSERT_LT(c.id, render::GetVertexFormatCount());
    const render::VertexFormat& format = render::GetVertexFormat(c.id);
    EXPECT_EQ(format.id, c.id);
    EXPECT_EQ(format.stride, c.size);
    Offsets offsets;
    // Rebuilds name and offset pairs from the format, so one comparison checks names, offsets and
    // their order together, and a failure prints both lists.
    for (const render::VertexElement& element : format.elements) offsets.emplace_back(element.name, element.offset);
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(format.position.offset, 0u);
    // Asserted first, so that front() below is never called on an empty list.
    ASSERT_EQ(format.texCoordSets.size(), c.texCoords != 0 ? 1u : 0u);
    if (c.texCoords != 0) {
      EXPECT_EQ(format.texCoordSets.front().offset, c.texCoords);
    }
  }
}

TEST(VertexFormatTest, TexCoordSetsAddTheirSizeAndCount) {
  // The four elements are laid out back to back, ending at 12+8+12+4 = 36 bytes. The first is the
  // position and the other three are texture-coordinate sets 0, 1 and 2, with two, three and one
  // components.
  const render::VertexFormat format(7, 36, 0, 0,
                                    {{"pos", 0, 12, render::kElementPositionXYZ, 3},
                                     {"uv", 12, 8, render::kElementTexCoords, 2},
                                     {"uvw", 20, 12, render::kElementTexCoords, 3},
                                     {"s", 32, 4, render::kElementTexCoords, 1}});
  // Set 1 of three components, set 2 of one, three sets in all.
  EXPECT_EQ(format.fvf, 0x2u | 1u << 18 | 3u << 20 | 3u << 8);
}

// Each channel is scaled by 255, truncated, and only its low byte is kept, in alpha, red, green,
// blue order from the top. 0.5 gives 127.5, which becomes 0x7F. 1.2 gives 306, whose low byte is
// 0x32. Blue lands in the lowest byte.
TEST(VertexFormatTest, PackColorKeepsTheLowEightBitsOfEachChannel) {
  struct Case {
    math::Point4 colour;
    std::uint32_t packed;
  };
  for (const Case& c : {Case{{1, 1, 1, 1}, 0xFFFFFFFF}, Case{{1, 0.5f, 0, 1}, 0xFFFF7F00},
                        Case{{1.2f, 0, 0, 1}, 0xFF320000}, Case{{0, 0, 1, 0}, 0x000000FF}}) {
    // On failure, prints the red and green inputs next to the mismatch.
    EXPECT_EQ(render::PackColor(c.colour), c.packed) << c.colour.r << " " << c.colour.g;
  }
}

}  // namespace
