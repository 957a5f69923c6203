/*
 * Holds a 3D transform lazily as a translation, then either a scale or one Euler rotation, then a
 * post-translation. It falls back to an explicit matrix once an operation cannot be expressed by
 * those parts. Clear and each lazy edit set dirty_, and UpdateMatrix rebuilds matrix_ from the
 * parts only when dirty_ is set. Once matrixMode_ is set, operations multiply matrix_ directly and
 * leave dirty_ false, so the parts are ignored until Clear.
 */
#include "Core/Base/MathTransform.h"

namespace math {
namespace {

bool IsZero(const Point3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

}  // namespace

void Transform::Clear() {
  matrixMode_ = false;
  rotationSet_ = false;
  scaleSet_ = false;
  translation_ = {};
  postTranslation_ = {};
  scale_ = {1.0f, 1.0f, 1.0f};
  rotation_ = {};
  dirty_ = true;
}

void Transform::Translate(float x, float y, float z) {
  const Point3 offset{x, y, z};
  if (matrixMode_) {
    matrix_.Translate(offset);
    return;
  }
  dirty_ = true;
  (rotationSet_ || scaleSet_ ? postTranslation_ : translation_) += offset;
}

void Transform::Scale(float x, float y, float z) {
  // A negative scale, a pending rotation or a post-translation forces matrix mode. A pending scale
  // alone multiplies componentwise: (2,1,1) then (3,1,1) gives (6,1,1).
  const bool needsMatrix = rotationSet_ || !IsZero(postTranslation_) || x < 0.0f || y < 0.0f || z < 0.0f;
  if (!matrixMode_ && needsMatrix) SwitchToMatrixMode();
  if (matrixMode_) {
    matrix_.Scale({x, y, z});
    return;
  }
  scale_ = {scale_.x * x, scale_.y * y, scale_.z * z};
  scaleSet_ = true;
  dirty_ = true;
}

void Transform::Rotate(float x, float y, float z) {
  // Euler angles do not add up, so only the first rotation stays lazy.
  if (!matrixMode_ && (scaleSet_ || rotationSet_)) SwitchToMatrixMode();
  if (matrixMode_) {
    matrix_.Rotate({x, y, z});
    return;
  }
  rotation_ += {x, y, z};
  rotationSet_ = true;
  dirty_ = true;
}

void Transform::Combine(const Transform& other) {
  if (&other == this) {
    // Replaying other's components would read the ones being changed.
    const Transform copy = other;
    Combine(copy);
    return;
  }
  if (other.matrixMode_) {
    // A transform in matrix mode keeps its matrix up to date.
    if (!matrixMode_) SwitchToMatrixMode();
    matrix_ *= other.matrix_;
    return;
  }
  // Components are replayed in the order UpdateMatrix applies them, so the same mode switches
  // happen here as in the original sequence of calls.
  const Point3& t = other.translation_;
  if (!IsZero(t)) Translate(t.x, t.y, t.z);
  if (other.scaleSet_) Scale(other.scale_.x, other.scale_.y, other.scale_.z);
  if (other.rotationSet_) Rotate(other.rotation_.x, other.rotation_.y, other.rotation_.z);
  const Point3& post = other.postTranslation_;
  if (!IsZero(post)) Translate(post.x, post.y, post.z);
}

const Matrix4& Transform::GetMatrix() {
  UpdateMatrix();
  return matrix_;
}

void Transform::UpdateMatrix() {
  if (!dirty_) return;
  dirty_ = false;
  matrix_ = Matrix4();
  matrix_.SetTranslation(translation_);
  // At most one of scale or rotation is set here, because Scale after Rotate and Rotate after
  // Scale both switch to matrix mode.
  if (scaleSet_) {
    matrix_.Scale(scale_);
  } else if (rotationSet_) {
    matrix_.Rotate(rotation_);
  }
  if (!IsZero(postTranslation_)) matrix_.Translate(postTranslation_);
}

// UpdateMatrix runs before any later operation multiplies matrix_, so that operation composes onto
// the parts gathered so far.
void Transform::SwitchToMatrixMode() {
  matrixMode_ = true;
  UpdateMatrix();
}

}  // namespace math
