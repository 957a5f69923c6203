#include <algorithm>
#include <cmath>
#include <iterator>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/MathPoint4.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/RenderState.h"
#include "Core/Render/RenderTarget.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Map/KpMap.h"
#include "Game/Map/KpMapImages.h"
#include "Game/Map/MapDrawScene.h"
#include "Game/World/KpWaveHints.h"
#include "Game/World/MobShader.h"
#include "Game/World/ParticleEffect.h"

namespace {

// The map's draw queues: what the animated sprites, the ground, its shadows,
// the flying and raised units and their shadows put in.
constexpr std::size_t kSpriteQueue = 0;
constexpr std::size_t kGroundQueue = 1;
constexpr std::size_t kGroundShadowQueue = 2;
constexpr std::size_t kUpperQueue = 3;
constexpr std::size_t kUpperShadowQueue = 4;

constexpr float kRoadGlowColour[3] = {0.804f, 0.75f, 0.171f};
// Radians of the glow's pulse per second of game time.
constexpr float kRoadGlowPulse = 5.0f;
// The baked roads cover the visible area, centred on the design area's
// middle.
constexpr float kDesignCentreX = 512.0f;
constexpr float kDesignCentreY = 384.0f;

// Scenery in front of the units ('^'), overlays ('$') and the markers under
// the build spots stand over the ground units; every other layer lies under
// all of them.
bool DrawnOverGroundUnits(const KpFrameEntry& entry) {
  return entry.name.starts_with(u'^') || entry.name.starts_with(u'$') || entry.name == u"##";
}

// A copy of a level layer or hint centred on its rectangle.
std::unique_ptr<KpFrameEntry> PlacedCopy(const KpFrameEntry& entry) {
  std::unique_ptr<KpFrameEntry> copy = entry.nonOwningCopy();
  copy->transform.Reset();
  copy->transform.Translate(entry.x + entry.width * 0.5f, entry.y + entry.height * 0.5f);
  return copy;
}

// The roads light up under everything else while the player aims a spell,
// pulsing between 0.2 and 0.4 opaque.
std::unique_ptr<KpFrameEntry> RoadGlow(const KpMap& map) {
  auto glow = std::make_unique<KpFrameEntry>();
  glow->image = map.bakedBackground.get();
  glow->additive = true;
  glow->colour[0] = kRoadGlowColour[0];
  glow->colour[1] = kRoadGlowColour[1];
  glow->colour[2] = kRoadGlowColour[2];
  glow->colour[3] = (std::sin(kRoadGlowPulse * map.gameTime) + 1.0f) * 0.5f * 0.2f + 0.2f;
  glow->transform.Translate(kDesignCentreX, kDesignCentreY - map.bakedViewRect[1]);
  return glow;
}

void MoveQueue(std::vector<KpFrameEntry*>& queue, MapFrameList& list) {
  for (KpFrameEntry* entry : queue) list.emplace_back(entry);
  queue.clear();
}

void AppendEffects(const std::vector<ParticleEffect*>& effects, MapFrameList& list) {
  for (const ParticleEffect* effect : effects) {
    render::ParticleEmitter* emitter = effect->emitter();
    if (!emitter) continue;
    auto entry = std::make_unique<KpFrameEntry>();
    float x = 0.0f;
    float y = 0.0f;
    emitter->GetPosition(x, y);
    entry->emitter = emitter;
    entry->transform.Translate(x, y);
    entry->bottom = y;
    list.push_back(std::move(entry));
  }
}

// The mob shader multiplies the texture, the vertex colour and the entry's
// fill colour ("color2"). The fill goes into the vertex colour and color2
// stays white, so that units of different fills differ only in their vertices
// and a depth-sorted run of them stays one draw; a white value that is already
// set is not sent again.
math::Point4 ShaderColour(render::ShaderTextured& shader, const KpFrameEntry& entry) {
  math::Point4 colour{entry.colour[0], entry.colour[1], entry.colour[2], entry.colour[3]};
  auto* mobShader = dynamic_cast<TMobShader*>(&shader);
  render::ShaderScalarVariable<math::Point4>* colour2 = mobShader ? mobShader->GetColor2() : nullptr;
  if (!colour2) return colour;
  const float* fill = entry.shaderConstants;
  const math::Point4& current = colour2->Get();
  if (current.r != 1.0f || current.g != 1.0f || current.b != 1.0f || current.a != 1.0f)
    colour2->Set(math::Point4{1.0f, 1.0f, 1.0f, 1.0f});
  return {colour.r * fill[0], colour.g * fill[1], colour.b * fill[2], colour.a * fill[3]};
}

// A run of effects draws every plain particle list and then every intense
// one: two batches for the run. The particles stand where their emitters put
// them: the entries' placement only orders them.
void DrawEffects(render::Graphics& graphics, MapFrameList::const_iterator first, MapFrameList::const_iterator end) {
  for (const render::ParticleLists lists : {render::ParticleLists::kPlain, render::ParticleLists::kIntense})
    for (auto entry = first; entry != end; ++entry) graphics.DrawParticles((*entry)->emitter)->lists = lists;
  base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
}

void DrawEntry(render::Graphics& graphics, const KpFrameEntry& entry) {
  if (!entry.image) return;
  if (entry.shader) {
    base::IgnoreResult(graphics.SetTexturedShader(entry.shader), "a given shader is only recorded");
    graphics.SetColor(ShaderColour(*entry.shader, entry));
  } else {
    base::IgnoreResult(graphics.SelectTexturedShader(render::kTexturedShaderMult),
                       "the built-in shaders live as long as the renderer");
    graphics.SetColor(entry.colour);
  }
  if (entry.additive)
    base::IgnoreResult(graphics.SetBlendMode(render::kBlendAdditive), "a blend mode is only recorded");
  {
    auto draw = graphics.DrawImage(entry.image);
    draw->anchorX = render::kAnchorCenter;
    draw->anchorY = render::kAnchorMiddle;
    draw->flipX = entry.mirror;
    draw.Transform2D(entry.transform);
  }
  if (entry.additive) base::IgnoreResult(graphics.SetBlendMode(render::kBlendAlpha), "a blend mode is only recorded");
}

}  // namespace

MapTransformScope::MapTransformScope(render::Graphics& graphics, const KpMap& map)
    : graphics_(graphics), previous_(graphics.GetTransform()) {
  transform_.Scale(map.mapScale, map.mapScale, 1.0f);
  transform_.Translate(map.mapOffsetX, map.mapOffsetY, 0.0f);
  graphics_.SetTransform(&transform_);
}

MapTransformScope::~MapTransformScope() { graphics_.SetTransform(previous_); }

MapFrameList TakeMapFrameList(KpMap& map) {
  for (std::size_t sorted : {kSpriteQueue, kGroundQueue, kUpperQueue}) {
    std::vector<KpFrameEntry*>& queue = map.drawQueues[sorted];
    std::stable_sort(queue.begin(), queue.end(), DrawEntryDepthLess);
  }
  MapFrameList list;
  if (map.mapImages) {
    const std::vector<KpFrameEntry*>& layers = map.mapImages->frames();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
      if ((*layer)->visible && !DrawnOverGroundUnits(**layer)) list.push_back(PlacedCopy(**layer));
  }
  MoveQueue(map.drawQueues[kSpriteQueue], list);
  MoveQueue(map.drawQueues[kGroundShadowQueue], list);
  MoveQueue(map.drawQueues[kGroundQueue], list);
  if (map.mapImages)
    for (const KpFrameEntry* layer : map.mapImages->frames())
      if (layer->visible && DrawnOverGroundUnits(*layer)) list.push_back(PlacedCopy(*layer));
  MoveQueue(map.drawQueues[kUpperShadowQueue], list);
  MoveQueue(map.drawQueues[kUpperQueue], list);
  AppendEffects(map.hitEmitters, list);
  AppendEffects(map.heldEffects, list);
  if (map.bakedBackground && map.selectedSpell) list.insert(list.begin(), RoadGlow(map));
  if (map.waveHints)
    for (const KpFrameEntry* hint : map.waveHints->hints()) list.push_back(PlacedCopy(*hint));
  return list;
}

void DrawMapFrameList(render::Graphics& graphics, const KpMap& map, const MapFrameList& list) {
  const MapTransformScope placed(graphics, map);
  const auto isEffect = [](const std::unique_ptr<KpFrameEntry>& entry) { return entry->emitter != nullptr; };
  for (auto entry = list.begin(); entry != list.end();) {
    if (!isEffect(*entry)) {
      DrawEntry(graphics, **entry++);
      continue;
    }
    const auto effectsEnd = std::find_if_not(entry, list.end(), isEffect);
    DrawEffects(graphics, entry, effectsEnd);
    entry = effectsEnd;
  }
  base::IgnoreResult(graphics.SelectTexturedShader(render::kTexturedShaderMult),
                     "the built-in shaders live as long as the renderer");
}
