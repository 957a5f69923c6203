/*
 * Tests how a shader's variables are recorded and replayed on a FakeShaderImpl that logs every
 * value it passes to the device. BindVariables must run first to find the variables by name.
 * WriteVariables then writes a count byte followed by each variable as an index byte and its
 * value, and clears the changed mark. ReadVariables replays that stream, setting each value on the
 * device in order. Further tests cover change tracking, the events that mark every variable for
 * sending again, and how short vectors are filled out.
 */
#include "Core/Render/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Base/MemoryStream.h"
#include "tests/Core/Render/FakeDevice.h"

namespace {

using render_testing::CallLog;
using render_testing::FakeShaderImpl;

class ShaderTest : public ::testing::Test {
 protected:
  // The shader owns the fake, and impl keeps a plain pointer to it that stays valid while shader
  // lives.
  void SetUp() override {
    auto made = std::make_unique<FakeShaderImpl>(nullptr, log, "S");
    impl = made.get();
    shader = std::make_unique<render::ShaderTextured>(std::move(made));
  }

  // Writes the pending variables and returns their bytes; the tests mostly call it to clear the
  // changed mark.
  std::vector<unsigned char> Written() {
    base::MemoryStream stream;
    EXPECT_EQ(impl->WriteVariables(stream), QL_OK);
    return {stream.GetData(), stream.GetData() + stream.GetPosition()};
  }

  CallLog log;
  FakeShaderImpl* impl = nullptr;
  std::unique_ptr<render::ShaderTextured> shader;
  // The projection travels as a pointer-sized value, so the matrix is a fixture member that
  // outlives each write and read.
  math::Matrix4 projection;
};

TEST_F(ShaderTest, VariablesTravelByIndexAndReachTheDeviceInOrder) {
  // Added before BindVariables, color2 takes index 0, and the bound Proj and TextureSampler follow
  // as 1 and 2.
  auto colour = impl->AddVariable(std::make_unique<render::ShaderScalarVariable<math::Point4, 1>>(
      impl, impl->CreateScalarVariable("color2", render::kPixelStage)));
  ASSERT_EQ(shader->BindVariables(), QL_OK);
  colour->Set({0.25f, 0, 0, 0.75f});
  shader->GetProjectionVariable()->Set(&projection);

  base::MemoryStream stream;
  ASSERT_EQ(impl->WriteVariables(stream), QL_OK);
  EXPECT_FALSE(impl->AreVariablesChanged());
  const unsigned char* bytes = stream.GetData();
  // A count byte, then color2 as an index byte plus 16 bytes of four floats, then Proj and the
  // sampler as an index byte plus a pointer each: 36 bytes where pointers take 8.
  EXPECT_EQ(stream.GetPosition(), 1u + (1 + 16) + (1 + sizeof(void*)) * 2);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[1 + 1 + 16], 1);
  EXPECT_EQ(bytes[1 + 1 + 16 + 1 + sizeof(void*)], 2);

  stream.Seek(0, base::kSeekBegin);
  ASSERT_EQ(impl->ReadVariables(stream), QL_OK);
  // The sampler was never set, so it replays as null; the log shows color2's first and last
  // components.
  EXPECT_EQ(log,
            (CallLog{"SetVector S.color2 0.250000 0.750000", "SetMatrix S.Proj", "SetTexture S.TextureSampler null"}));
}

TEST_F(ShaderTest, TheFirstFailingVariableStopsTheRead) {
  ASSERT_EQ(shader->BindVariables(), QL_OK);
  base::MemoryStream stream;
  ASSERT_EQ(impl->WriteVariables(stream), QL_OK);
  // From here every device set returns 4. The read stops at the first variable, Proj, and hands
  // back that code without reaching the sampler.
  impl->variableResult = static_cast<QLResultEnum>(4);

  stream.Seek(0, base::kSeekBegin);
  EXPECT_EQ(impl->ReadVariables(stream), 4);
  EXPECT_EQ(log, CallLog{"SetMatrix S.Proj null"});
}

TEST_F(ShaderTest, SettingTheSameValueMarksNothing) {
  ASSERT_EQ(shader->BindVariables(), QL_OK);
  shader->GetProjectionVariable()->Set(&projection);
  // Writing clears the changed mark, so the checks below see only the new sets.
  Written();

  // The same matrix address and the null image already sent mark nothing.
  EXPECT_EQ(shader->SetProjection(&projection), QL_OK);
  EXPECT_EQ(shader->SetImage(nullptr), QL_OK);
  EXPECT_FALSE(impl->AreVariablesChanged());

  math::Matrix4 other;
  // Another matrix object marks the variable changed.
  shader->GetProjectionVariable()->Set(&other);
  EXPECT_TRUE(impl->AreVariablesChanged());
}

TEST_F(ShaderTest, UnbindingAndDeviceResetSendEveryVariableAgain) {
  ASSERT_EQ(shader->BindVariables(), QL_OK);
  // OnUnbind and OnResetDevice, each called through a member pointer, must mark every variable
  // changed again after a write cleared them.
  for (auto event : {&render::ShaderImpl::OnUnbind, &render::ShaderImpl::OnResetDevice}) {
    Written();
    ASSERT_FALSE(impl->AreVariablesChanged());
    EXPECT_EQ((impl->*event)(), QL_OK);
    EXPECT_TRUE(impl->AreVariablesChanged());
  }
}

TEST_F(ShaderTest, ATexturedShaderWithoutItsSamplerDoesNotBind) {
  // missing makes the fake report no variable by that name; without the texture sampler,
  // BindVariables fails.
  impl->missing = render::ShaderTextured::kTextureName;
  EXPECT_EQ(shader->BindVariables(), QL_FAIL);
}

// Only what the short vectors pass on is of interest here.
class VectorRecorder : public render::ShaderScalarVariableImpl {
 public:
  QLResultEnum SetMatrix(const math::Matrix4*) override { return QL_OK; }
  // Keeps the four floats passed in, so the test can see how SetVector2 and SetVector3 fill them
  // out.
  QLResultEnum SetVector(const float value[4]) override {
    last.assign(value, value + 4);
    return QL_OK;
  }
  QLResultEnum SetFloat(float) override { return QL_OK; }
  std::vector<float> last;
};

TEST(ShaderScalarVariableImplTest, ShortVectorsAreCompletedAsAPosition) {
  VectorRecorder variable;
  EXPECT_EQ(variable.SetVector3(1, 2, 3), QL_OK);
  // SetVector3 adds w = 1, and SetVector2 adds z = 0 and w = 1.
  EXPECT_EQ(variable.last, (std::vector<float>{1, 2, 3, 1}));
  EXPECT_EQ(variable.SetVector2(4, 5), QL_OK);
  EXPECT_EQ(variable.last, (std::vector<float>{4, 5, 0, 1}));
}

}  // namespace
