/*
 * Multiply stores the product a times b, each element being a row of a dotted with a column of b;
 * the whole result is built before it is assigned, so a or b may be this matrix.
 */
#include "Core/Base/MathMatrix3.h"

namespace math {

void Matrix3::Multiply(const Matrix3& a, const Matrix3& b) {
  *this = {
      // clang-format off
      a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20,
      a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21,
      a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22,
      a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20,
      a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21,
      a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22,
      a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20,
      a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21,
      a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22,
      // clang-format on
  };
}

}  // namespace math
