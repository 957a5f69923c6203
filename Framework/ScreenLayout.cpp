/*
 * Maps the design space onto a monitor. First the client size is fixed: either a window of
 * maxWidth x height centred in the work area, or the whole monitor when the window is not asked
 * for or its framed size does not fit. The client's aspect is then classed against the design's
 * narrowest and widest ratios. This decides the content area, any top/bottom or side bars, the
 * strip of design space shown and the window-to-design mouse mapping. Finally the content's height
 * chooses between drawing through an off-screen target at design resolution and folding the
 * mapping into the back buffer's projection.
 */
#include "Framework/ScreenLayout.h"

#include <algorithm>

#include "Core/Base/LogMessage.h"
#include "Core/Render/DX9/RenderDX9.h"

namespace framework {

namespace {

enum class AspectClass { kNarrower, kWider, kInRange };

// Ratios as unsigned integer arithmetic, truncating, like the layouts were
// measured with.
AspectClass Classify(const render::AspectRatio& narrowest, const render::AspectRatio& widest,
                     const render::AspectRatio& screen) {
  const auto w = static_cast<std::uint32_t>(screen.numerator);
  const auto h = static_cast<std::uint32_t>(screen.denominator);
  const auto n1 = static_cast<std::uint32_t>(narrowest.numerator);
  const auto d1 = static_cast<std::uint32_t>(narrowest.denominator);
  const auto n2 = static_cast<std::uint32_t>(widest.numerator);
  const auto d2 = static_cast<std::uint32_t>(widest.denominator);
  // Each bound is tested in both directions, so the truncation of one division cannot hide a
  // mismatch the other catches. For example, narrowest 1024x768 with screen 1280x1024 gives
  // 768*1280/1024 = 960 < 1024, so it is narrower.
  if (d1 * w / h < n1 || w < n1 * h / d1) return AspectClass::kNarrower;
  // For example, widest 1366x768 with screen 1920x1080 gives 1366*1080/768 = 1920, not below 1920,
  // and 768*1920/1080 = 1365, not above 1366, so the screen counts as in range despite the
  // truncation.
  if (n2 * h / d2 < w || n2 < d2 * w / h) return AspectClass::kWider;
  return AspectClass::kInRange;
}

// The window centred on the work area, or the whole monitor.
void PlaceWindow(const DesignSize& design, const ScreenEnvironment& environment, bool windowed,
                 ScreenSettings* settings, app::WindowSize* client) {
  const app::MonitorInfo& monitor = environment.monitor;
  if (windowed) {
    *client = {static_cast<int>(design.maxWidth), static_cast<int>(design.height)};
    const app::WindowSize window = environment.windowSizeForClient(*client);
    // The outer size, frame included, is compared with the work area. A window that does not fit
    // is marked and falls through to the full-screen branch below.
    if (window.width > monitor.workWidth || window.height > monitor.workHeight) {
      settings->didNotFit = true;
      windowed = false;
    } else {
      settings->windowSize = window;
      // For example, a work area of 1920x1040 at 0,0 and a window of 1382x807 give a position of
      // 269,116, with integer division dropping the half pixel.
      settings->position = {monitor.workLeft + (monitor.workWidth - window.width) / 2,
                            monitor.workTop + (monitor.workHeight - window.height) / 2};
    }
  }
  if (!windowed) {
    *client = {monitor.width, monitor.height};
    settings->windowSize = *client;
    settings->position = {monitor.left, monitor.top};
  }
  settings->renderParam.windowed = windowed;
  settings->renderParam.width = client->width;
  settings->renderParam.height = client->height;
}

// The off-screen road: the frame is drawn at design resolution and the
// target's picture is stretched over the content area.
QLResultEnum UseTarget(const ScreenEnvironment& environment, std::uint32_t visibleWidth, std::uint32_t height,
                       float contentWidth, float contentHeight, app::WindowSize client, ScreenSettings* settings,
                       ScreenLayout* layout) {
  // The target is visibleWidth x design height. The projection shifts the visible strip so its
  // left edge lands at target x 0, and the same shift is recorded as the target's offset.
  const float visibleX = layout->visibleArea[0];
  const float visibleY = layout->visibleArea[1];
  settings->useTarget = true;
  settings->renderParam.ortho = true;
  settings->targetWidth = visibleWidth;
  settings->targetHeight = height;
  math::Matrix4 ortho;
  if (const QLResultEnum result =
          environment.makeOrthoProjection(static_cast<float>(visibleWidth), static_cast<float>(height), &ortho);
      result != QL_OK) {
    return result;
  }
  math::Matrix4 projection;
  projection.Translate({-visibleX, -visibleY, 0.0f});
  settings->targetProjection = projection * ortho;
  settings->targetOffsetX = -visibleX;
  settings->targetOffsetY = -visibleY;
  // The target is stretched from design resolution up to the content area's pixels and centred on
  // the client's middle.
  layout->targetScaleX = contentWidth / static_cast<float>(visibleWidth);
  layout->targetScaleY = contentHeight / static_cast<float>(height);
  layout->targetCentreX = static_cast<float>(client.width) * 0.5f;
  layout->targetCentreY = static_cast<float>(client.height) * 0.5f;
  return QL_OK;
}

// The direct road: the layout is folded into the back buffer's projection,
// and the borders are drawn in design units like everything else.
QLResultEnum DrawDirectly(const ScreenEnvironment& environment, std::uint32_t visibleWidth, std::uint32_t height,
                          float contentWidth, float contentHeight, app::WindowSize client, ScreenSettings* settings,
                          ScreenLayout* layout) {
  const float visibleX = layout->visibleArea[0];
  const float visibleY = layout->visibleArea[1];
  const auto clientWidth = static_cast<float>(client.width);
  const auto clientHeight = static_cast<float>(client.height);
  settings->useTarget = false;
  render::RenderInitParam& param = settings->renderParam;
  param.ortho = false;
  // The mapping from design to client pixels is applied in three steps. The visible strip's origin
  // is moved to 0, the strip is scaled to the content size, and the result is shifted so the
  // content is centred in the client area.
  const float sx = contentWidth / static_cast<float>(visibleWidth);
  const float sy = contentHeight / static_cast<float>(height);
  const float ox = (clientWidth - contentWidth) * 0.5f;
  const float oy = (clientHeight - contentHeight) * 0.5f;
  math::Matrix4 ortho;
  if (const QLResultEnum result = environment.makeOrthoProjection(clientWidth, clientHeight, &ortho); result != QL_OK) {
    return result;
  }
  math::Matrix4 projection;
  projection.Translate({-visibleX, -visibleY, 0.0f});
  projection.Scale({sx, sy, 1.0f});
  projection.Translate({ox, oy, 0.0f});
  param.projection = projection * ortho;
  param.screenScaleX = sx;
  param.screenScaleY = sy;
  // The same mapping as the projection's, in pixels.
  param.screenOffsetX = ox - visibleX * sx;
  param.screenOffsetY = oy - visibleY * sy;
  if (layout->drawBorders) {
    for (auto& border : layout->borders) {
      // The bars were measured in client pixels. Inverting the mapping, pixel p becomes (p - ox) /
      // sx + visibleX, puts them in design units, so that drawn through the projection they land
      // on the same pixels.
      border = {(border[0] - ox) / sx + visibleX, (border[1] - oy) / sy + visibleY, border[2] / sx, border[3] / sy};
    }
  }
  return QL_OK;
}

}  // namespace

app::MonitorInfo ChooseMonitor(const app::MonitorList& monitors, const app::MonitorInfo& fallback) {
  for (int i = 0; i < monitors.GetCount(); ++i) {
    // The first monitor marked primary wins; later primaries are not looked at.
    if (monitors.Get(i)->primary) return *monitors.Get(i);
  }
  if (monitors.GetCount() > 0) return *monitors.Get(0);
  QL_LOG(u"No monitor reported: the screen is taken as %dx%d\n").AddArg(fallback.width).AddArg(fallback.height);
  return fallback;
}

app::WindowPosition KeepOnScreen(app::WindowPosition position, app::WindowSize window,
                                 const ScreenEnvironment& environment) {
  const auto within = [&](const app::MonitorInfo& m) {
    return position.x >= m.workLeft && position.y >= m.workTop &&
           position.x + window.width <= m.workLeft + m.workWidth &&
           position.y + window.height <= m.workTop + m.workHeight;
  };
  // A place wholly inside any monitor's work area is kept, so a window the player moved to a
  // second monitor stays there.
  if (std::ranges::any_of(environment.monitors, within) || within(environment.monitor)) return position;
  const app::MonitorInfo& m = environment.monitor;
  // A window larger than the work area keeps its top left corner on it.
  return {std::max(m.workLeft, std::min(position.x, m.workLeft + m.workWidth - window.width)),
          std::max(m.workTop, std::min(position.y, m.workTop + m.workHeight - window.height))};
}

QLResultEnum ComputeScreenLayout(const DesignSize& design, const ScreenEnvironment& environment, bool windowed,
                                 ScreenSettings* settings, ScreenLayout* layout) {
  app::WindowSize client;
  PlaceWindow(design, environment, windowed, settings, &client);
  // Rejecting zero sizes keeps every divisor used below non-zero.
  if (client.width <= 0 || client.height <= 0 || design.width == 0 || design.height == 0 || design.maxWidth == 0) {
    QL_LOG(u"Screen layout: no room to lay %dx%d out on\n").AddArg(client.width).AddArg(client.height);
    return QL_FAIL;
  }
  const render::AspectRatio narrowest(static_cast<int>(design.width), static_cast<int>(design.height));
  const render::AspectRatio widest(static_cast<int>(design.maxWidth), static_cast<int>(design.height));
  const render::AspectRatio screen(client.width, client.height);
  const auto clientWidth = static_cast<std::uint32_t>(client.width);
  const auto clientHeight = static_cast<std::uint32_t>(client.height);

  // The content area is the part of the client area the picture covers.
  render::AspectRatio ratio = screen;
  std::uint32_t contentWidth = clientWidth;
  std::uint32_t contentHeight = clientHeight;
  layout->drawBorders = false;
  switch (Classify(narrowest, widest, screen)) {
    case AspectClass::kNarrower: {
      ratio = narrowest;
      // For example, a 1280x1024 client with narrowest 1024x768 gives content height 1280*768/1024
      // = 960. That leaves a 32-pixel bar at the top and another from 992 to 1024.
      contentHeight = clientWidth * static_cast<std::uint32_t>(narrowest.denominator) /
                      static_cast<std::uint32_t>(narrowest.numerator);
      const float bar = static_cast<float>(static_cast<std::int64_t>(clientHeight) - contentHeight) * 0.5f;
      const auto width = static_cast<float>(clientWidth);
      layout->borders = {{{0.0f, 0.0f, width, bar}, {0.0f, static_cast<float>(clientHeight) - bar, width, bar}}};
      layout->drawBorders = true;
      layout->bordersAreSideBars = false;
      break;
    }
    case AspectClass::kWider: {
      ratio = widest;
      contentWidth =
          clientHeight * static_cast<std::uint32_t>(widest.numerator) / static_cast<std::uint32_t>(widest.denominator);
      const float bar = static_cast<float>(static_cast<std::int64_t>(clientWidth) - contentWidth) * 0.5f;
      const auto height = static_cast<float>(clientHeight);
      layout->borders = {{{0.0f, 0.0f, bar, height}, {static_cast<float>(clientWidth) - bar, 0.0f, bar, height}}};
      layout->drawBorders = true;
      layout->bordersAreSideBars = true;
      break;
    }
    case AspectClass::kInRange: break;
  }

  // The visible width is the design height at the chosen ratio. When in range, for example, design
  // 1024x768 on 1920x1080 shows 768*1920/1080 = 1365 units. That gives visibleX = (1024 - 1365) /
  // 2 = -170.5, so the strip reaches equally past both sides of the design width.
  const std::uint32_t visibleWidth =
      design.height * static_cast<std::uint32_t>(ratio.numerator) / static_cast<std::uint32_t>(ratio.denominator);
  const float visibleX =
      static_cast<float>(static_cast<std::int64_t>(design.width) - static_cast<std::int64_t>(visibleWidth)) * 0.5f;
  layout->visibleArea = {visibleX, 0.0f, static_cast<float>(visibleWidth), static_cast<float>(design.height)};

  layout->clientWidth = static_cast<float>(clientWidth);
  layout->clientHeight = static_cast<float>(clientHeight);
  const auto contentW = static_cast<float>(contentWidth);
  const auto contentH = static_cast<float>(contentHeight);
  layout->designScaleX = static_cast<float>(visibleWidth) / contentW;
  layout->designScaleY = static_cast<float>(design.height) / contentH;
  // With design = scale * (window + offset), the content's left edge at (client - content) / 2
  // maps to visibleX, and its top edge maps to design y 0.
  layout->designOffsetX = (contentW - static_cast<float>(clientWidth)) * 0.5f + visibleX / layout->designScaleX;
  layout->designOffsetY = (contentH - static_cast<float>(clientHeight)) * 0.5f;

  // Content taller than the design means upscaling, so the frame is drawn at design resolution
  // into a target that is then stretched. For example, a 1080-pixel-high content area with a
  // design height of 768 takes the target path; at or below the design height, drawing goes
  // straight to the back buffer.
  return contentHeight > design.height
             ? UseTarget(environment, visibleWidth, design.height, contentW, contentH, client, settings, layout)
             : DrawDirectly(environment, visibleWidth, design.height, contentW, contentH, client, settings, layout);
}

}  // namespace framework
