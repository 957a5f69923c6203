/*
 * Checks how AnimData reads an animation body from bytes assembled with FileBytes. A two-track
 * body is read back field by field, and every truncated copy, as well as every count larger than
 * the bytes can hold, must fail. Loading through the ResourceManager is covered for a file written
 * into a temporary data root and for the game's own dialog animations, which are then applied to a
 * layer.
 */
#include "Core/Animation/AnimData.h"

#include <gtest/gtest.h>

#include "Core/Animation/LayerAnim.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Layer/Drawable.h"
#include "Core/Resource/ResourceManager.h"
#include "tests/Core/Animation/FileBytes.h"
#include "tests/Support/DataRoot.h"

namespace {

using animation::AnimData;
using animation_testing::FileBytes;

// A screen-space track with colour and keyed motion, and a track without a
// mesh, its parent and flags set.
FileBytes TwoTracks() {
  FileBytes bytes;
  // The name, two times of which the second is the end time the test expects, and a count of two
  // tracks.
  bytes.Text("show").F32(0.0f).F32(0.5f).U32(2);
  animation_testing::TrackHead(bytes, "screen_res", "panel", true);
  // The fourth of these constants is the value ReadsTracksInFileOrder finds as tintAmount.
  bytes.Constant(1).Constant(0.5f).Constant(0).Constant(0.25f);
  bytes.Envelope(animation::kBehaviourConstant, animation::kBehaviourConstant,
                 {{0.0f, 0.0f, animation::kShapeTcb}, {100.0f, 0.5f, animation::kShapeTcb, {0.5f, 0, 0, 0, 0, 0}}});
  // The envelope above fills channel 0, which the test reads as kPositionX; the other nine
  // channels are constants.
  for (int channel = 1; channel < 10; ++channel) bytes.Constant(0);
  bytes.Text("shadow").Text("lib").Text("null").U32(3).U32(1).U32(2).U32(0);
  animation_testing::RestingMotion(bytes);
  return bytes;
}

TEST(AnimDataTest, ReadsTracksInFileOrder) {
  const FileBytes bytes = TwoTracks();
  base::MemoryStream stream(bytes.Data(), bytes.Size());
  AnimData data;
  ASSERT_EQ(data.ReadBody(stream), QL_OK);
  EXPECT_EQ(data.GetAnimationName(), "show");
  EXPECT_EQ(data.GetEndTime(), 0.5f);
  ASSERT_EQ(data.GetTracks().size(), 2u);
  const animation::AnimTrack& first = *data.GetTracks()[0];
  EXPECT_EQ(first.owner, &data);
  ASSERT_NE(first.colour, nullptr);
  EXPECT_EQ(first.colour->tintAmount.keys.at(0).value, 0.25f);
  ASSERT_EQ(first.motion[animation::kPositionX].keys.size(), 2u);
  EXPECT_EQ(first.motion[animation::kPositionX].keys[1].p[0], 0.5f);
  EXPECT_FALSE(first.hasParent);
  const animation::AnimTrack& second = *data.GetTracks()[1];
  EXPECT_EQ(second.layerName, "shadow");
  EXPECT_TRUE(second.hasParent);
  EXPECT_EQ(second.parentIndex, 2u);
  EXPECT_TRUE(second.flagA);
  EXPECT_FALSE(second.flagB);
  EXPECT_EQ(second.colour, nullptr);
}

TEST(AnimDataTest, EveryTruncationFails) {
  const FileBytes bytes = TwoTracks();
  // Every prefix of the body, from empty up to one byte short, must fail, so no read may succeed
  // on partial data.
  for (std::uint32_t size = 0; size < bytes.Size(); ++size) {
    base::MemoryStream stream(bytes.Data(), size);
    AnimData data;
    EXPECT_EQ(data.ReadBody(stream), QL_FAIL) << "cut at " << size;
  }
}

// Counts the file cannot hold fail before anything that size is made.
TEST(AnimDataTest, CountsBeyondTheFileFail) {
  FileBytes hugeName;
  // Each of these bodies is only a few bytes long, so any of these counts needs far more bytes
  // than remain.
  hugeName.U32(0xFFFFFFF0u).U32(0);
  FileBytes hugeTracks;
  hugeTracks.Text("a").F32(0).F32(1).U32(0xFFFFFFFFu);
  FileBytes hugeKeys;
  hugeKeys.Text("a").F32(0).F32(1).U32(1);
  animation_testing::TrackHead(hugeKeys, "null", "null").U32(0x7FFFFFFFu).U32(0).U32(0);
  for (const FileBytes* bytes : {&hugeName, &hugeTracks, &hugeKeys}) {
    base::MemoryStream stream(bytes->Data(), bytes->Size());
    AnimData data;
    EXPECT_EQ(data.ReadBody(stream), QL_FAIL);
  }
}

TEST(AnimDataTest, LoadsWithoutLibrariesForScreenTracks) {
  const testing_support::DataRoot root;
  root.WriteFile("anims/show.anim", TwoTracks().String());
  // Get hands back an object even for a path with no file, which the missing case below relies on;
  // it is Load that reports the failure.
  auto data = resource::ResourceManager::Instance()->Get<AnimData>(u"anims/show.anim");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->Load(), QL_OK);
  EXPECT_TRUE(data->GetMeshLibraries().empty());
  EXPECT_EQ(data->GetTracks()[0]->mesh, nullptr);
  auto missing = resource::ResourceManager::Instance()->Get<AnimData>(u"anims/none.anim");
  EXPECT_EQ(missing->Load(), QL_FAIL);
  EXPECT_FALSE(missing->IsLoaded());
}

// The options dialog's animations: one screen-space track each, which
// leaves the dialog whole and opaque where the show ends and the hide starts.
TEST(AnimDataTest, GameDialogAnimationsLoad) {
  const struct {
    const char16_t* path;
    bool showing;
  } files[] = {{u"" LF_GAME_DATA_ROOT "/data/dialogs/options_show.anim", true},
               {u"" LF_GAME_DATA_ROOT "/data/dialogs/options_hide.anim", false}};
  for (const auto& file : files) {
    auto data = resource::ResourceManager::Instance()->Get<AnimData>(file.path);
    ASSERT_EQ(data->Load(), QL_OK);
    ASSERT_EQ(data->GetTracks().size(), 1u);
    EXPECT_LT(data->GetStartTime(), data->GetEndTime());
    layer::Drawable layer;
    animation::LayerAnim anim(&layer, data->GetTracks()[0].get());
    // The fully visible end is applied first, then the other end, where alpha must fall below
    // half.
    EXPECT_EQ(anim.Apply(file.showing ? data->GetEndTime() : data->GetStartTime()), QL_OK);
    EXPECT_NEAR(layer.GetAlpha(), 1.0f, 1e-5f);
    EXPECT_NEAR(layer.GetScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(layer.GetPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(anim.Apply(file.showing ? data->GetStartTime() : data->GetEndTime()), QL_OK);
    EXPECT_LT(layer.GetAlpha(), 0.5f);
  }
}

}  // namespace
