/*
 * Lays the tabs out left to right from x 300, 200 apart, on the lit tab's lower edge, hangs the
 * row over the screens and selects the first tab. Clicks, hover and frame time reach the tabs only
 * through this bar, which keeps one of them selected.
 */
#include "Game/Screens/HUDTabBar.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/Layer/Layer.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Screens/ScreenLayers.h"

namespace {

constexpr float kFirstTabX = 300.0f;
constexpr float kTabSpacing = 200.0f;

// The tabs stand on the lower edge of the layout's lit tab.
float TabLine(file::ImageContainer& layout) {
  const base::ImageInfo* tab = FindPsdLayer(layout, u"tabs/up_button_ac");
  // Without that layer the line is 0.
  return tab ? tab->rect.y + tab->rect.height : 0.0f;
}

}  // namespace

HUDTabBar::HUDTabBar(file::ImageContainer& layout, const std::vector<base::WString>& labelKeys,
                     const std::vector<bool>& enabled)
    : root(std::make_unique<layer::Layer>()) {
  if (enabled.size() < labelKeys.size())
    QL_LOG(u"Tab bar of %d tabs has %d enabled flags; the others count as enabled\n")
        .AddArg(static_cast<int>(labelKeys.size()))
        .AddArg(static_cast<int>(enabled.size()));
  const float line = TabLine(layout);
  float x = kFirstTabX;
  for (std::size_t i = 0; i < labelKeys.size(); ++i) {
    auto tab = std::make_unique<HUDTab>(layout, labelKeys[i]);
    tab->root->SetPosition(x, line, 0.0f);
    // Flags {true, false, true}: tab 0 stands at 300, tab 1 at 500, and tab 2 also at 500 over the
    // disabled one, because x moves on only past enabled tabs.
    tab->enabled = i >= enabled.size() || enabled[i];
    root->AddChild(tab->root.get());
    if (tab->enabled) x += kTabSpacing;
    tabs.push_back(std::move(tab));
  }
  ShowOverScreens(*root);
  if (!tabs.empty()) select(0);
}

HUDTabBar::~HUDTabBar() = default;

void HUDTabBar::select(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= tabs.size()) {
    QL_LOG(u"Tab %d of a bar of %d tabs does not exist; the selection stays\n")
        .AddArg(index)
        .AddArg(static_cast<int>(tabs.size()));
    return;
  }
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    HUDTab& tab = *tabs[i];
    if (i != static_cast<std::size_t>(index)) {
      tab.setInactive();
      continue;
    }
    // Adding the chosen root again is what the bar relies on to draw it over its neighbours.
    root->AddChild(tab.root.get());
    tab.setActive();
  }
}

std::int32_t HUDTabBar::clickTest(std::int32_t x, std::int32_t y) {
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // Disabled tabs are never hit, so a click on a spot shared with the next enabled tab goes to
    // that one.
    if (!tabs[i]->hitTest(x, y)) continue;
    select(static_cast<std::int32_t>(i));
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

void HUDTabBar::hover(std::int32_t x, std::int32_t y) {
  for (const auto& tab : tabs) tab->hover(x, y);
}

void HUDTabBar::update(float dt) {
  for (const auto& tab : tabs) tab->update(dt);
}
