/*
 * Checks particles::File against small XML texts: opening, the depth-first folder walk, emitter
 * lookup by current folder, atlas access, frame outlines handed to drawn quads, and refusal of
 * broken input. Open wraps File::Open so a test can either keep the refusal reason or ignore it.
 * Walk depends on SetCurrentFolder("..") returning to the parent after each recursion, so the
 * parent's FindNext resumes in the right folder.
 */
#include "Platform/Particles/ParticleFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "inner" and "inner_after" sit on either side of the folder "deeper". The order first, inner,
// deepest, inner_after, after therefore shows both the depth-first descent and that the walk
// resumes correctly after a sub-folder.
constexpr const char* kTree = R"(<particles>
  <atlas image="a" width="64" height="64"><frame name="f" x="0" y="0" w="32" h="32"/></atlas>
  <emitter name="first"><particle frame="f"/></emitter>
  <folder name="sub">
    <emitter name="inner"><particle frame="f"/></emitter>
    <folder name="deeper"><emitter name="deepest"><particle frame="f"/></emitter></folder>
    <emitter name="inner_after"><particle frame="f"/></emitter>
  </folder>
  <emitter name="after"><particle frame="f"/></emitter>
</particles>)";

// Returns null on refusal. The reason is copied to *error only when the caller passes somewhere to
// put it.
std::unique_ptr<particles::File> Open(const std::string& text, std::string* error = nullptr) {
  std::string reason;
  auto file = particles::File::Open(text.data(), text.size(), reason);
  if (error) *error = reason;
  return file;
}

// The walk the particle system makes: depth first, each folder in its order.
void Walk(particles::File& file, const std::string& folder, std::vector<std::string>& names) {
  // An ASSERT in a void helper returns only from this call. The missing emitters then make the
  // caller's equality check fail.
  ASSERT_TRUE(file.SetCurrentFolder(folder));
  particles::FindRecord record;
  for (const char* name = file.FindFirst(record); name; name = file.FindNext(record)) {
    if (record.isEmitter) {
      EXPECT_NE(file.LoadEmitter(name), nullptr) << name;
      names.push_back(name);
    } else {
      Walk(file, name, names);
    }
  }
  file.SetCurrentFolder("..");
}

TEST(ParticleFileTest, TheWalkFindsEveryEmitterAfterEachSubFolder) {
  auto file = Open(kTree);
  ASSERT_TRUE(file);
  std::vector<std::string> names;
  Walk(*file, "", names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "inner", "deepest", "inner_after", "after"}));
}

TEST(ParticleFileTest, EmittersLoadOnlyFromTheirOwnFolder) {
  auto file = Open(kTree);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->SetCurrentFolder(""));
  // "inner" belongs to sub, so from the root it must not load: lookup searches only the current
  // folder, not the whole tree.
  EXPECT_EQ(file->LoadEmitter("inner"), nullptr);
  ASSERT_TRUE(file->SetCurrentFolder("sub"));
  EXPECT_NE(file->LoadEmitter("inner"), nullptr);
  EXPECT_FALSE(file->SetCurrentFolder("missing"));
}

TEST(ParticleFileTest, AtlasesKeepTheirImageAndSize) {
  auto file = Open(kTree);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->GetStaticAtlasCount(), 1u);
  EXPECT_EQ(file->GetStaticAtlas(0)->image, "a");
  EXPECT_EQ(file->GetStaticAtlas(0)->width, 64u);
  // Index 1 equals the count of one; an index out of range yields null.
  EXPECT_EQ(file->GetStaticAtlas(1), nullptr);
}

// The part of a frame its particles are drawn in: eight points in the
// frame's pixels, kept as fractions of its size; a frame without one is
// drawn whole.
TEST(ParticleFileTest, AFrameOutlineComesToItsParticlesAsFractionsOfTheFrame) {
  // The outline is eight x,y pairs in the frame's own pixels, with w=32 and h=16. For example,
  // (8,0) becomes s=8/32=0.25, t=0; (32,4) becomes s=1.0, t=4/16=0.25.
  auto file = Open(R"(<particles>
    <atlas image="a" width="64" height="64">
      <frame name="cut" x="32" y="0" w="32" h="16" outline="8 0 24 0 32 4 32 12 24 16 8 16 0 12 0 4"/>
      <frame name="whole" x="0" y="0" w="32" h="32"/>
    </atlas>
    <emitter name="e"><particle frame="cut" burst="1" life="5"/><particle frame="whole" burst="1" life="5"/></emitter>
  </particles>)");
  ASSERT_TRUE(file);
  auto emitter = file->LoadEmitter("e");
  ASSERT_TRUE(emitter);
  emitter->Start();
  particles::RenderedList list;
  // Two particles burst once each into a list asked for 100 quads, so one list of count 2 holds
  // both. The test expects the particle using "cut" to come first.
  emitter->FirstRenderedList(list, 100);
  ASSERT_EQ(list.count, 2u);
  particles::ParticleQuad quad;
  ASSERT_TRUE(emitter->NextParticleQuad(quad));
  ASSERT_NE(quad.outline, nullptr);
  const float cutS[8] = {0.25f, 0.75f, 1.0f, 1.0f, 0.75f, 0.25f, 0.0f, 0.0f};
  const float cutT[8] = {0.0f, 0.0f, 0.25f, 0.75f, 1.0f, 1.0f, 0.75f, 0.25f};
  for (int k = 0; k < 8; ++k) {
    EXPECT_FLOAT_EQ(quad.outline->s[k], cutS[k]) << k;
    EXPECT_FLOAT_EQ(quad.outline->t[k], cutT[k]) << k;
  }
  ASSERT_TRUE(emitter->NextParticleQuad(quad));
  ASSERT_NE(quad.outline, nullptr);
  // A default FrameOutline stands for a frame with no outline. The second quad's points must equal
  // it exactly.
  const particles::FrameOutline whole;
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(quad.outline->s[k], whole.s[k]) << k;
    EXPECT_EQ(quad.outline->t[k], whole.t[k]) << k;
  }
}

TEST(ParticleFileTest, BrokenFilesAreRefusedWithAReason) {
  const std::string atlas =
      R"(<atlas image="a" width="64" height="64"><frame name="f" x="0" y="0" w="32" h="32"/></atlas>)";
  std::string tooDeep = atlas;
  // Twenty nested folders are expected to be refused, so the nesting allowed is below twenty.
  for (int i = 0; i < 20; ++i) tooDeep += "<folder name=\"f\">";
  for (int i = 0; i < 20; ++i) tooDeep += "</folder>";
  // Each text breaks one rule: unknown frame, negative life, oversized limit, NaN duration,
  // nameless emitter, unknown shape, bad hex digit, alpha keys out of order (0.5 then 0.2), a
  // frame past the atlas edge (x 40 + w 32 = 72 > 64), and a zero-width atlas.
  std::vector<std::string> broken = {
      "",
      "not xml at all <",
      "<other/>",
      "<particles>" + atlas + "<emitter name=\"e\"><particle frame=\"nope\"/></emitter></particles>",
      "<particles>" + atlas + "<emitter name=\"e\"><particle frame=\"f\" life=\"-1\"/></emitter></particles>",
      "<particles>" + atlas + "<emitter name=\"e\"><particle frame=\"f\" limit=\"99999999\"/></emitter></particles>",
      "<particles>" + atlas + "<emitter name=\"e\" duration=\"nan\"><particle frame=\"f\"/></emitter></particles>",
      "<particles>" + atlas + "<emitter><particle frame=\"f\"/></emitter></particles>",
      "<particles>" + atlas + "<emitter name=\"e\" shape=\"blob\"/></particles>",
      "<particles>" + atlas +
          "<emitter name=\"e\"><particle frame=\"f\"><color at=\"0\" rgb=\"12345g\"/></particle></emitter></particles>",
      "<particles>" + atlas +
          "<emitter name=\"e\"><particle frame=\"f\"><alpha at=\"0.5\"/><alpha at=\"0.2\"/></particle></emitter>"
          "</particles>",
      R"(<particles><atlas image="a" width="64" height="64"><frame name="f" x="40" y="0" w="32" h="32"/></atlas></particles>)",
      R"(<particles><atlas image="a" width="0" height="64"/></particles>)",
      "<particles>" + tooDeep + "</particles>",
  };
  // Outlines of a 32 x 32 frame that draw no convex shape inside it once.
  const std::vector<std::string> outlines = {
      "0 0 32 0 32 32 0 32 0 0 32 0 32 32 0",         // seven points
      "0 0 32 0 32 32 0 32 0 0 32 0 32 32 0 32 5",    // nine points' worth
      "0 0 32 0 33 0 32 32 0 32 0 32 0 0 0 0",        // beyond the frame
      "0 0 0 32 0 32 32 32 32 32 32 0 32 0 0 0",      // anticlockwise
      "0 0 32 0 16 8 32 32 0 32 0 32 0 0 0 0",        // a dent
      "16 1 27 27 1 16 27 5 16 31 5 5 31 16 5 27",    // a star, three times round
      "0 0 32 0 32 0 32 32 32 32 0 32 0 32 nan 0",    // no number
      "0 0 32 0 32 0 32 32 32 32 0 32 0 32 0 0 end",  // more after the points
  };
  // Each outline sits on an otherwise valid 32 by 32 frame, so the outline alone causes the
  // refusal.
  for (const std::string& outline : outlines) {
    broken.push_back(
        R"(<particles><atlas image="a" width="64" height="64"><frame name="f" x="0" y="0" w="32" h="32" outline=")" +
        outline + R"("/></atlas></particles>)");
  }
  for (const std::string& text : broken) {
    std::string error;
    EXPECT_EQ(Open(text, &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(ParticleFileTest, EveryCutOfAFileIsReadOrRefusedSafely) {
  const std::string whole = kTree;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::string error;
    const std::string cut = whole.substr(0, size);
    // Opening a cut text is allowed; only a refusal is checked, for its reason.
    if (!particles::File::Open(cut.data(), cut.size(), error)) {
      EXPECT_FALSE(error.empty());
    }
  }
}

}  // namespace
