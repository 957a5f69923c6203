/*
 * Tests the 2D and 3D transforms. They keep translation, scale, rotation and a post-translation as
 * separate components, and fall back to a full matrix (matrix mode) once later operations cannot
 * be expressed that way. Fixed cases check the result of each order of operations and when matrix
 * mode starts. Two property tests run random operation sequences from fixed seeds and compare
 * GetMatrix with a product built from one matrix per operation. The 2D matrix maps column vectors,
 * so each new step goes on the left; the 3D one maps row vectors, so each step goes on the right.
 */
#include "Core/Base/MathTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>

#include "Core/Base/MathMatrix3.h"
#include "Core/Base/MathMatrix4.h"
#include "Core/Base/MathPoint3.h"
#include "Core/Base/MathTransform2D.h"

namespace {

using math::Matrix3;
using math::Matrix4;
using math::Point3;
using math::Transform;
using math::Transform2D;

constexpr float kPi = std::numbers::pi_v<float>;

using Vector2 = Transform2D::Vector2;

// Applies a 2D matrix to a column vector: the third column is the translation, and the bottom row
// is not used.
Vector2 Map(const Matrix3& m, Vector2 p) {
  return {m.m00 * p.x + m.m01 * p.y + m.m02, m.m10 * p.x + m.m11 * p.y + m.m12};
}

// The way sprite drawing maps a vertex when the transform has neither a
// matrix nor a rotation.
Vector2 MapByComponents(const Transform2D& t, Vector2 p) {
  // Translation is added before scaling and the post-translation after it. With translation (1,
  // 1), scale (2, 3) and no post-translation, (1, 1) maps to (4, 6).
  return {(p.x + t.GetTranslation().x) * t.GetScale().x + t.GetPostTranslation().x,
          (p.y + t.GetTranslation().y) * t.GetScale().y + t.GetPostTranslation().y};
}

// One fixed 2D case: operations names it in the trace, apply makes the calls on a fresh transform,
// and matrixMode is the mode expected afterwards.
struct Transform2DCase {
  std::string operations;
  std::function<void(Transform2D&)> apply;
  Vector2 point;
  Vector2 expected;
  bool matrixMode;
};

TEST(MathTransform2DTest, AppliesOperationsInCallOrder) {
  // A positive quarter turn takes (1, 0) to (0, -1). Translate then rotate takes (1, 0) to (11, 0)
  // and then (0, -11); rotate then translate gives (0, -1) and then (10, -1). 45 degrees plus pi/4
  // make a quarter turn. Scale then translate stays in components, but the reverse order switches
  // to matrix mode. One x mirror, including 0.5 then -2, stays in components; a y mirror or a
  // second x mirror does not.
  const Transform2DCase cases[] = {
      // clang-format off
      {"translate, rotate", [](Transform2D& t) { t.Translate(10, 0); t.Rotate(kPi / 2); },
       {1, 0}, {0, -11}, false},
      {"rotate, translate", [](Transform2D& t) { t.Rotate(kPi / 2); t.Translate(10, 0); },
       {1, 0}, {10, -1}, false},
      {"rotations add up", [](Transform2D& t) { t.RotateDegrees(45); t.Rotate(kPi / 4); },
       {1, 0}, {0, -1}, false},
      {"scale, translate", [](Transform2D& t) { t.Scale(2, 3); t.Translate(1, 1); },
       {1, 1}, {3, 4}, false},
      {"translate, scale", [](Transform2D& t) { t.Translate(1, 1); t.Scale(2, 3); },
       {1, 1}, {4, 6}, true},
      {"mirror in x", [](Transform2D& t) { t.Scale(-1, 1); }, {2, 3}, {-2, 3}, false},
      {"halve, then mirror to exactly -1", [](Transform2D& t) { t.Scale(0.5f, 1); t.Scale(-2, 1); },
       {2, 3}, {-2, 3}, false},
      {"mirror in y", [](Transform2D& t) { t.Scale(1, -1); }, {2, 3}, {2, -3}, true},
      {"mirror in x twice", [](Transform2D& t) { t.Scale(-1, 1); t.Scale(-1, 1); },
       {2, 3}, {2, 3}, true},
      {"rotate, scale", [](Transform2D& t) { t.Rotate(kPi / 2); t.Scale(2, 3); },
       {1, 0}, {0, -3}, true},
      {"scale, rotate", [](Transform2D& t) { t.Scale(2, 3); t.Rotate(kPi / 2); },
       {1, 0}, {0, -2}, true},
      // A later scale or rotation must act on the post-translation as well.
      {"scale, translate, scale",
       [](Transform2D& t) { t.Scale(2, 2); t.Translate(5, 0); t.Scale(2, 2); },
       {0, 0}, {10, 0}, true},
      {"rotate, translate, rotate",
       [](Transform2D& t) { t.Rotate(kPi / 2); t.Translate(5, 0); t.Rotate(kPi / 2); },
       {0, 0}, {0, -5}, true},
      {"reset out of matrix mode, rotate",
       [](Transform2D& t) { t.Scale(2, 2); t.Rotate(1); t.Reset(); t.Rotate(kPi / 2); },
       {1, 0}, {0, -1}, false},
      // clang-format on
  };
  for (const Transform2DCase& c : cases) {
    SCOPED_TRACE(c.operations);
    Transform2D transform;
    c.apply(transform);
    EXPECT_EQ(transform.IsMatrixMode(), c.matrixMode);
    const Vector2 mapped = Map(transform.GetMatrix(), c.point);
    // The tolerance absorbs the rounding of sin and cos at a quarter turn, which are not exact in
    // float.
    EXPECT_NEAR(mapped.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(mapped.y, c.expected.y, 1e-5f);
  }
}

// One fixed 3D case; only the mode after the calls is checked.
struct Transform3DCase {
  std::string operations;
  std::function<void(Transform&)> apply;
  bool matrixMode;
};

TEST(MathTransformTest, SwitchesToMatrixModeOnlyWhenTheComponentsCannotFollow) {
  // Translate-scale-translate, two scales, and one rotation between translations all stay in
  // components. A second rotation, a scale on either side of a rotation, a negative factor, or a
  // scale after translate-after-scale switches to matrix mode. Clear returns to components, so a
  // single rotation afterwards stays lazy.
  const Transform3DCase cases[] = {
      // clang-format off
      {"translate, scale, translate",
       [](Transform& t) { t.Translate(1, 2, 3); t.Scale(2, 3, 4); t.Translate(5, 6, 7); }, false},
      {"translate, rotate, translate",
       [](Transform& t) { t.Translate(1, 2, 3); t.Rotate(0.1f, 0.2f, 0.3f); t.Translate(5, 6, 7); },
       false},
      {"scale twice", [](Transform& t) { t.Scale(2, 3, 4); t.Scale(0.5f, 2, 1); }, false},
      {"rotate twice", [](Transform& t) { t.Rotate(0, 0, 1); t.Rotate(0, 0, 1); }, true},
      {"rotate, scale", [](Transform& t) { t.Rotate(0, 0, 1); t.Scale(2, 2, 2); }, true},
      {"scale, rotate", [](Transform& t) { t.Scale(2, 2, 2); t.Rotate(0, 0, 1); }, true},
      {"negative scale", [](Transform& t) { t.Scale(1, 1, -1); }, true},
      {"scale, translate, scale",
       [](Transform& t) { t.Scale(2, 2, 2); t.Translate(1, 0, 0); t.Scale(2, 2, 2); }, true},
      {"rotate twice, clear, rotate",
       [](Transform& t) { t.Rotate(0, 0, 1); t.Rotate(0, 0, 1); t.Clear(); t.Rotate(0, 0, 1); },
       false},
      {"scale, clear, rotate", [](Transform& t) { t.Scale(2, 2, 2); t.Clear(); t.Rotate(0, 0, 1); },
       false},
      // clang-format on
  };
  for (const Transform3DCase& c : cases) {
    SCOPED_TRACE(c.operations);
    Transform transform;
    c.apply(transform);
    EXPECT_EQ(transform.IsMatrixMode(), c.matrixMode);
  }
}

TEST(MathTransformTest, LazyTranslateScaleTranslate) {
  Transform transform;
  transform.Translate(1, 2, 3);
  transform.Scale(2, 3, 4);
  transform.Translate(10, 20, 30);
  Point3 point{1, 1, 1};
  transform.GetMatrix().TransformPoint(point);
  // (1, 1, 1) plus (1, 2, 3) is (2, 3, 4), scaled by (2, 3, 4) gives (4, 9, 16), and plus (10, 20,
  // 30) gives (14, 29, 46). The second translation is not scaled.
  EXPECT_EQ(point, (Point3{14, 29, 46}));
}

// Property tests: whatever path a transform takes (lazy components, a switch
// to matrix mode part-way, a matrix built and then extended), its matrix must
// equal the product of one matrix per operation.

float RelativeTolerance(const float* elements, int count) {
  // Scales the tolerance with the largest element: if that is 20, the tolerance is 1e-5 * 21 =
  // 2.1e-4. Large products then do not fail on float rounding alone.
  float largest = 0.0f;
  for (int i = 0; i < count; ++i) largest = std::max(largest, std::fabs(elements[i]));
  return 1e-5f * (1.0f + largest);
}

float Uniform(std::mt19937& random, float low, float high) {
  // Draws from [low, high). Each call makes a new distribution, so the values depend only on the
  // engine's seed and the order of calls.
  return std::uniform_real_distribution<float>(low, high)(random);
}

// Factors away from zero so that the products stay well conditioned; a third
// of them negative, to walk the mirror rules.
float ScaleFactor(std::mt19937& random) {
  // Magnitudes lie in [0.5, 2), and the sign is negative when the second draw falls below 0.3.
  const float magnitude = Uniform(random, 0.5f, 2.0f);
  return Uniform(random, 0, 1) < 0.3f ? -magnitude : magnitude;
}

Matrix3 Rotation2D(float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Same layout as Map reads: (1, 0) goes to (c, -s), so a quarter turn takes it to (0, -1), as in
  // the fixed cases. Unnamed elements, including the translation column, are zero.
  return {.m00 = c, .m01 = s, .m10 = -s, .m11 = c, .m22 = 1};
}

TEST(MathTransform2DTest, MatrixEqualsTheProductOfItsOperations) {
  // The fixed seed makes every run draw the same samples, and the log in the trace names the
  // failing sequence.
  std::mt19937 random(20240611);
  for (int sample = 0; sample < 2000; ++sample) {
    Transform2D transform;
    Matrix3 expected = Matrix3::Identity();
    std::string log;
    const int operations = std::uniform_int_distribution<int>(1, 8)(random);
    for (int i = 0; i < operations; ++i) {
      // A new operation acts after the ones before: its matrix goes in front.
      Matrix3 step = Matrix3::Identity();
      switch (std::uniform_int_distribution<int>(0, 6)(random)) {
        case 0: {
          const float dx = Uniform(random, -10, 10), dy = Uniform(random, -10, 10);
          transform.Translate(dx, dy);
          step.m02 = dx;
          step.m12 = dy;
          log += "T";
          break;
        }
        case 1: {
          const float sx = ScaleFactor(random), sy = ScaleFactor(random);
          transform.Scale(sx, sy);
          step = {.m00 = sx, .m11 = sy, .m22 = 1};
          log += "S";
          break;
        }
        case 2:
          transform.Scale(-1, 1);
          step.m00 = -1;
          log += "M";
          break;
        case 3: {
          const float radians = Uniform(random, -kPi, kPi);
          transform.Rotate(radians);
          step = Rotation2D(radians);
          log += "R";
          break;
        }
        case 4: {
          const float degrees = Uniform(random, -180, 180);
          transform.RotateDegrees(degrees);
          step = Rotation2D(degrees * kPi / 180);
          log += "D";
          break;
        }
        case 5:
          // A GetMatrix part-way through has an identity step: computing the matrix must not
          // change what later operations do.
          transform.GetMatrix();
          log += "G";
          break;
        case 6:
          // Half the time this case is a no-op. The break leaves only the switch, so the identity
          // step is still multiplied in below.
          if (Uniform(random, 0, 1) < 0.5f) break;
          transform.Reset();
          // After Reset the expected product restarts; the identity step multiplied in next leaves
          // it unchanged.
          expected = Matrix3::Identity();
          log += "0";
          break;
      }
      expected.Multiply(step, expected);
    }
    SCOPED_TRACE("sample " + std::to_string(sample) + ": " + log);

    const Matrix3& actual = transform.GetMatrix();
    // Only the top two rows are compared, the rows Map uses to place a point.
    const float a[] = {actual.m00, actual.m01, actual.m02, actual.m10, actual.m11, actual.m12};
    const float e[] = {expected.m00, expected.m01, expected.m02, expected.m10, expected.m11, expected.m12};
    const float tolerance = RelativeTolerance(e, 6);
    // ASSERT ends the test at the first bad element, so a failure reports a single sample.
    for (int i = 0; i < 6; ++i) ASSERT_NEAR(a[i], e[i], tolerance) << "element " << i;

    // While the transform is still lazy and has no rotation, the component formula used for
    // drawing must agree with the matrix as well.
    if (!transform.IsMatrixMode() && !transform.HasRotation()) {
      const Vector2 point{Uniform(random, -10, 10), Uniform(random, -10, 10)};
      const Vector2 byComponents = MapByComponents(transform, point);
      const Vector2 byMatrix = Map(expected, point);
      ASSERT_NEAR(byComponents.x, byMatrix.x, tolerance);
      ASSERT_NEAR(byComponents.y, byMatrix.y, tolerance);
    }
  }
}

// One random 3D transform, built together with the product expected of it and a log of its
// operations.
struct Sample3D {
  Transform transform;
  Matrix4 expected;
  std::string log;
};

// Builds a random transform of 1 to 6 operations along with its expected matrix. Combine cases 5
// and 6 are drawn only when mayCombine is set. The nested call passes false, so combines nest one
// level deep.
Sample3D RandomTransform(std::mt19937& random, bool mayCombine) {
  Sample3D sample;
  const int operations = std::uniform_int_distribution<int>(1, 6)(random);
  for (int i = 0; i < operations; ++i) {
    // A default Matrix4 is the identity, so the cases that set no step, G and a skipped clear,
    // multiply by the identity.
    Matrix4 step;
    switch (std::uniform_int_distribution<int>(0, mayCombine ? 6 : 4)(random)) {
      case 0: {
        const Point3 offset{Uniform(random, -10, 10), Uniform(random, -10, 10), Uniform(random, -10, 10)};
        sample.transform.Translate(offset.x, offset.y, offset.z);
        // SetTranslation on the identity gives a pure translation, just as SetScale and
        // SetRotation below give a pure scale and a pure rotation.
        step.SetTranslation(offset);
        sample.log += "T";
        break;
      }
      case 1: {
        const Point3 factors{ScaleFactor(random), ScaleFactor(random), ScaleFactor(random)};
        sample.transform.Scale(factors.x, factors.y, factors.z);
        step.SetScale(factors);
        sample.log += "S";
        break;
      }
      case 2: {
        const Point3 angles{Uniform(random, -kPi, kPi), Uniform(random, -kPi, kPi), Uniform(random, -kPi, kPi)};
        sample.transform.Rotate(angles.x, angles.y, angles.z);
        step.SetRotation(angles);
        sample.log += "R";
        break;
      }
      case 3:
        sample.transform.GetMatrix();
        sample.log += "G";
        break;
      case 4:
        // Clears on 30 percent of the draws of this case; otherwise it is a no-op.
        if (Uniform(random, 0, 1) < 0.7f) break;
        sample.transform.Clear();
        // Matrix4() restarts the expected product at the identity.
        sample.expected = Matrix4();
        sample.log += "0";
        break;
      case 5: {
        const Sample3D other = RandomTransform(random, false);
        sample.transform.Combine(other.transform);
        // Combine appends the other transform, so its own expected product becomes this step.
        step = other.expected;
        sample.log += "C(" + other.log + ")";
        break;
      }
      case 6:
        // The step is taken before Combine, so combining a transform with itself squares the
        // expected product.
        step = sample.expected;
        sample.transform.Combine(sample.transform);
        sample.log += "C(self)";
        break;
    }
    // Row vectors: the new step goes on the right.
    sample.expected *= step;
  }
  return sample;
}

TEST(MathTransformTest, MatrixEqualsTheProductOfItsOperations) {
  // A fixed seed, as in the 2D test, so a failing log can be repeated.
  std::mt19937 random(20240612);
  for (int i = 0; i < 2000; ++i) {
    Sample3D sample = RandomTransform(random, true);
    SCOPED_TRACE("sample " + std::to_string(i) + ": " + sample.log);
    const Matrix4& actual = sample.transform.GetMatrix();
    const float tolerance = RelativeTolerance(sample.expected.m.data(), 16);
    for (int e = 0; e < 16; ++e) {
      ASSERT_NEAR(actual.m[e], sample.expected.m[e], tolerance) << "element " << e;
    }
  }
}

}  // namespace
