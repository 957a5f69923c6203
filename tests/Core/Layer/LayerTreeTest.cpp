/*
 * Checks the layer tree: draw order and hooks, how a failed draw stops a pass, world transforms,
 * inherited alpha, lazily updated bounds, point conversion and keeping the child list in order.
 * JournalLayer writes each draw and each hook call into a shared vector, so a test can compare the
 * whole order of one Render pass. Most tests call Render(nullptr) before reading world transforms
 * or effective alpha, because those values are set up during a pass. Bounds are checked after an
 * explicit UpdateBounds call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Core/Base/DelegateBindings.h"
#include "Core/Layer/Layer.h"
#include "Core/Layer/RectHitLayer.h"

namespace {

using layer::Layer;

// Compares each coordinate within 1e-4, so rounding from sine and cosine in rotations still
// passes.
void ExpectPoint(const math::Point3& actual, float x, float y, float z = 0.0f) {
  EXPECT_NEAR(actual.x, x, 1e-4f);
  EXPECT_NEAR(actual.y, y, 1e-4f);
  EXPECT_NEAR(actual.z, z, 1e-4f);
}

// Only the x and y extents are compared, because every box in these tests lies in the plane.
void ExpectBox(const math::AABB& box, float minX, float minY, float maxX, float maxY) {
  EXPECT_NEAR(box.min.x, minX, 1e-4f);
  EXPECT_NEAR(box.min.y, minY, 1e-4f);
  EXPECT_NEAR(box.max.x, maxX, 1e-4f);
  EXPECT_NEAR(box.max.y, maxY, 1e-4f);
}

// Uses the world matrix from the last pass to carry a local point into design space; it works on
// its own copy of the point.
math::Point3 ToDesign(Layer& layer, math::Point3 point) {
  layer.GetWorldTransform().GetMatrix().TransformPoint(point);
  return point;
}

// Writes what it draws and what its hooks see into a shared journal.
class JournalLayer : public Layer {
 public:
  // The before and after hooks are bound to this object's own members, so the journal shows where
  // the parent calls them relative to the children.
  JournalLayer(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {
    using Hook = base::MemberDelegate2<JournalLayer, render::Graphics*, Layer*, QLResultEnum>;
    DrawDelegateRef before, after;
    before.Reset(new Hook(this, &JournalLayer::Before));
    after.Reset(new Hook(this, &JournalLayer::After));
    SetBeforeDraw(before);
    SetAfterDraw(after);
  }

  // Returns drawResult so a test can make one layer's draw fail with a chosen code.
  QLResultEnum Draw(render::Graphics*) override {
    journal_.push_back(name_ + " draw");
    return drawResult;
  }

  QLResultEnum drawResult = QL_OK;

 private:
  QLResultEnum Before(render::Graphics*, Layer*) {
    journal_.push_back(name_ + " before");
    return QL_OK;
  }
  QLResultEnum After(render::Graphics*, Layer*) {
    journal_.push_back(name_ + " after");
    return QL_OK;
  }

  std::string name_;
  std::vector<std::string>& journal_;
};

TEST(LayerTreeTest, ChildrenAreDrawnInOrderBetweenTheParentsHooks) {
  std::vector<std::string> journal;
  JournalLayer root("root", journal), first("first", journal), second("second", journal), hidden("hidden", journal);
  JournalLayer underHidden("under", journal);
  root.AddChild(&first);
  root.AddChild(&second);
  root.InsertChildFirst(&hidden);
  hidden.AddChild(&underHidden);
  hidden.SetVisible(false);

  // The hidden layer was put first but is invisible, so the journal has neither its hooks nor its
  // child "under".
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  EXPECT_EQ(journal, (std::vector<std::string>{"root before", "root draw", "first before", "first draw", "first after",
                                               "second before", "second draw", "second after", "root after"}));
}

TEST(LayerTreeTest, AFailingDrawStopsTheSubtreeAndIsReturned) {
  std::vector<std::string> journal;
  JournalLayer root("root", journal), first("first", journal), second("second", journal);
  root.AddChild(&first);
  root.AddChild(&second);
  // Any value other than QL_OK counts as a failure; 7 lets the test see that this exact code is
  // passed up through Render.
  first.drawResult = static_cast<QLResultEnum>(7);

  EXPECT_EQ(root.Render(nullptr), 7);
  // After first's draw fails, the journal has no "first after", nothing from second and no "root
  // after".
  EXPECT_EQ(journal, (std::vector<std::string>{"root before", "root draw", "first before", "first draw"}));
}

TEST(LayerTreeTest, TheWorldTransformCarriesAPointThroughEveryAncestor) {
  Layer root, child;
  root.AddChild(&child);
  root.SetPosition(100.0f, 50.0f, 0.0f);
  child.SetPosition(10.0f, 0.0f, 0.0f);
  child.SetScale(2.0f, 2.0f, 1.0f);
  child.SetRotation(0.0f, 0.0f, std::numbers::pi_v<float> / 2);
  EXPECT_EQ(root.Render(nullptr), QL_OK);

  math::Point3 design = ToDesign(child, {1.0f, 0.0f, 0.0f});
  math::Point3 back;
  child.WorldToLocal(design, back);
  ExpectPoint(back, 1.0f, 0.0f);
  // Scaled to (2, 0), turned a quarter to (0, +-2), then moved by 110, 50.
  EXPECT_NEAR(design.x, 110.0f, 1e-3f);
  // The absolute value accepts either direction of the quarter turn, so only the size of the
  // offset is checked.
  EXPECT_NEAR(std::abs(design.y - 50.0f), 2.0f, 1e-3f);
}

TEST(LayerTreeTest, AChildAddedToAMovedParentTakesItsTransformInTheNextPass) {
  Layer root, late;
  root.SetPosition(30.0f, 40.0f, 0.0f);
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  // The child joins after the parent already has a transform; the second pass gives it (1, 2) +
  // (30, 40) = (31, 42).
  root.AddChild(&late);
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  ExpectPoint(ToDesign(late, {1.0f, 2.0f, 0.0f}), 31.0f, 42.0f);
}

TEST(LayerTreeTest, AlphaIsInheritedFromTheParents) {
  Layer root, child, grandchild;
  root.AddChild(&child);
  child.AddChild(&grandchild);
  root.SetAlpha(0.5f);
  child.SetAlpha(0.5f);
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  EXPECT_FLOAT_EQ(child.GetEffectiveAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(grandchild.GetEffectiveAlpha(), 0.25f);

  // A child that does not inherit multiplies with the alpha its parent passes.
  grandchild.SetInheritAlpha(false);
  grandchild.SetAlpha(0.5f);
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  EXPECT_FLOAT_EQ(grandchild.GetEffectiveAlpha(), 0.25f);
}

TEST(LayerTreeTest, BoundsAreLazyAndAMovedChildUpdatesThemUpToTheRoot) {
  Layer root, panel;
  layer::RectHitLayer box;
  root.AddChild(&panel);
  panel.AddChild(&box);
  box.SetRect(0.0f, 0.0f, 20.0f, 10.0f);
  panel.SetPosition(100.0f, 0.0f, 0.0f);

  // Returns true when some bounds were recomputed; the box at 0..20 by 0..10, moved by the panel's
  // 100, gives 100..120 by 0..10.
  EXPECT_TRUE(root.UpdateBounds());
  ExpectBox(root.GetOuterBounds(), 100.0f, 0.0f, 120.0f, 10.0f);
  EXPECT_FALSE(root.UpdateBounds()) << "nothing changed since";

  box.SetPosition(5.0f, 5.0f, 0.0f);
  EXPECT_FALSE(box.IsOuterBoundsValid());
  EXPECT_TRUE(panel.IsOuterBoundsValid()) << "a move marks only the moved layer";
  EXPECT_TRUE(root.UpdateBounds());
  // The box moved to (5, 5) spans 5..25 by 5..15, and the panel's offset of 100 gives the root
  // 105..125 by 5..15.
  ExpectBox(box.GetOuterBounds(), 5.0f, 5.0f, 25.0f, 15.0f);
  ExpectBox(root.GetOuterBounds(), 105.0f, 5.0f, 125.0f, 15.0f);
}

TEST(LayerTreeTest, ALayerWithoutContentHasEmptyBounds) {
  Layer root, empty;
  root.AddChild(&empty);
  root.UpdateBounds();
  // Both the layer with no content and a root whose only child is empty end up with an empty box.
  EXPECT_TRUE(layer::IsEmptyBox(empty.GetOuterBounds()));
  EXPECT_TRUE(layer::IsEmptyBox(root.GetOuterBounds()));
}

// Each case gives the scale and rotation for a 20 by 10 rect placed at (100, 100), along with the
// expected outer box.
struct PlacementCase {
  const char* name;
  math::Point3 scale;
  math::Point3 rotation;
  float minX, minY, maxX, maxY;
};

class OuterBoundsTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(OuterBoundsTest, AreTheRotatedAndScaledBoxAndStayOrdered) {
  const PlacementCase& c = GetParam();
  layer::RectHitLayer box;
  box.SetRect(0.0f, 0.0f, 20.0f, 10.0f);
  box.SetScale(c.scale.x, c.scale.y, c.scale.z);
  box.SetRotation(c.rotation.x, c.rotation.y, c.rotation.z);
  box.SetPosition(100.0f, 100.0f, 0.0f);
  box.UpdateBounds();
  const math::AABB& outer = box.GetOuterBounds();
  ExpectBox(outer, c.minX, c.minY, c.maxX, c.maxY);
  // Mirroring flips the corners, so these checks make sure min stays at or below max on each axis.
  EXPECT_LE(outer.min.x, outer.max.x);
  EXPECT_LE(outer.min.y, outer.max.y);
}

// For example, MirroredBoth scales x 0..20 to 0..-40 and y 0..10 to 0..-10, which gives 60..100 by
// 90..100 after the move. QuarterTurn maps (x, y) to (-y, x), which gives 90..100 by 100..120.
// BelowThreshold must match Plain within 1e-4, even though a true 0.0001 turn would shift the far
// corner by about 0.002.
INSTANTIATE_TEST_SUITE_P(
    Placements, OuterBoundsTest,
    testing::Values(PlacementCase{"Plain", {1, 1, 1}, {}, 100, 100, 120, 110},
                    PlacementCase{"Scaled", {2, 3, 1}, {}, 100, 100, 140, 130},
                    PlacementCase{"MirroredX", {-1, 1, 1}, {}, 80, 100, 100, 110},
                    PlacementCase{"MirroredBoth", {-2, -1, 1}, {}, 60, 90, 100, 100},
                    PlacementCase{"QuarterTurn", {1, 1, 1}, {0, 0, std::numbers::pi_v<float> / 2}, 90, 100, 100, 120},
                    PlacementCase{"BelowThreshold", {1, 1, 1}, {0, 0, 0.0001f}, 100, 100, 120, 110},
                    // Turned about x by a half turn: y flips, x stays.
                    PlacementCase{"OutOfPlane", {1, 1, 1}, {std::numbers::pi_v<float>, 0, 0}, 100, 90, 120, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerTreeTest, ToLocalUndoesPositionRotationAndScale) {
  Layer layer;
  layer.SetPosition(10.0f, 20.0f, 0.0f);
  layer.SetRotation(0.0f, 0.0f, std::numbers::pi_v<float> / 2);
  layer.SetScale(2.0f, 4.0f, 1.0f);
  math::Point3 local;
  // Local (1, 1) scales to (2, 4), turns to (-4, 2) and moves to (6, 22).
  layer.ToLocal({6.0f, 22.0f, 0.0f}, local);
  ExpectPoint(local, 1.0f, 1.0f);

  // Out of the plane: only the position and scale count.
  layer.SetRotation(0.5f, 0.0f, 0.0f);
  layer.SetScale(1.0f, 1.0f, 1.0f);
  layer.ToLocal({11.0f, 21.0f, 0.0f}, local);
  ExpectPoint(local, 1.0f, 1.0f);
}

TEST(LayerTreeTest, WorldToLocalGoesDownFromTheRoot) {
  Layer root, tilted, child;
  root.AddChild(&tilted);
  tilted.AddChild(&child);
  root.SetPosition(100.0f, 0.0f, 0.0f);
  root.SetScale(2.0f, 2.0f, 1.0f);
  tilted.SetRotation(0.5f, 0.0f, 0.0f);
  tilted.SetPosition(7.0f, 7.0f, 0.0f);
  child.SetPosition(5.0f, 10.0f, 0.0f);

  // The layer turned out of the plane leaves the point as it is.
  math::Point3 local;
  child.WorldToLocal({120.0f, 40.0f, 0.0f}, local);
  ExpectPoint(local, 5.0f, 10.0f);
}

TEST(LayerTreeTest, ADestroyedLayerLeavesItsParentAndOrphansItsChildren) {
  Layer root, kept;
  Layer* doomed = new Layer;
  Layer grandchild;
  root.AddChild(doomed);
  root.AddChild(&kept);
  doomed->AddChild(&grandchild);
  // The layer is deleted while it still has a parent and a child, so its destructor must unlink it
  // both ways.
  delete doomed;

  EXPECT_EQ(root.GetChildren(), Layer::Children{&kept});
  EXPECT_EQ(grandchild.GetParent(), nullptr);
  // Both still work with what is left.
  EXPECT_EQ(root.Render(nullptr), QL_OK);
  // Both updates run on the trees that are left; the test only needs them to finish.
  root.UpdateBounds();
  grandchild.UpdateBounds();
}

TEST(LayerTreeTest, ChildrenKeepTheirOrderWhereverOneLeaves) {
  Layer root, a, b, c, d;
  root.AddChild(&a);
  root.AddChild(&b);
  root.AddChild(&c);
  root.InsertChildFirst(&d);
  root.RemoveChild(&b);
  // Removing b from d, a, b, c closes the gap without changing the order of the rest.
  EXPECT_EQ(root.GetChildren(), (Layer::Children{&d, &a, &c}));
  // A layer added back goes to the end.
  root.AddChild(&b);
  root.RemoveChild(&d);
  root.RemoveChild(&c);
  EXPECT_EQ(root.GetChildren(), (Layer::Children{&a, &b}));
}

TEST(LayerTreeTest, AddingALayerTakesItFromItsOldParent) {
  Layer first, second, child;
  first.AddChild(&child);
  // Adding to a second parent removes the child from the first, so a layer never sits in two
  // lists.
  second.AddChild(&child);
  EXPECT_TRUE(first.GetChildren().empty());
  EXPECT_EQ(child.GetParent(), &second);
  second.RemoveChild(&first);  // not a child: nothing happens
  EXPECT_EQ(second.GetChildren().size(), 1u);
}

}  // namespace
