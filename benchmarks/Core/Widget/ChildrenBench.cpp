/*
 * Times deleting n child widgets, each built with its own layer and added to one parent while
 * timing is paused, so only the deletes are measured. lastFirst picks the order: 0 deletes in
 * adding order, 1 from the last added back.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Core/Layer/Layer.h"
#include "Core/Widget/Widget.h"

namespace {

widget::Widget* MakeWidget() {
  auto* made = new widget::Widget;
  made->SetLayer(new layer::Layer, true, false);
  return made;
}

// n child widgets, each with its own layer, deleted one by one while their
// parent stays.
void BM_DeleteWidgetChildren(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const bool lastFirst = state.range(1) != 0;
  widget::Widget parent;
  parent.SetLayer(new layer::Layer, true, false);
  // Each iteration refills these slots with fresh widgets, since the previous iteration deleted
  // them all.
  std::vector<widget::Widget*> children(count);
  for (auto _ : state) {
    state.PauseTiming();
    for (widget::Widget*& child : children) {
      child = MakeWidget();
      if (parent.AddChild(child) != QL_OK) return state.SkipWithError("a child cannot be added");
    }
    state.ResumeTiming();
    if (lastFirst) {
      for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
    } else {
      for (widget::Widget* child : children) delete child;
    }
  }
  // Items are deleted children: n=8000 over 50 iterations gives 400000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteWidgetChildren)
    ->ArgNames({"n", "lastFirst"})
    ->ArgsProduct({{1000, 8000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
