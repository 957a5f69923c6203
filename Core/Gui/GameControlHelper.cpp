/*
 * Builds the image and text layers for one widget and keeps every layer it adds, so that they all
 * go away with the helper. Init or InitWithFolder must run first: they store the render that makes
 * images, the image folder they come from, the parent layer new layers go under, and the listener
 * image layers get. An image layer is loaded, moved from the folder's layout position to one
 * relative to the parent, recorded, then attached at the end or the front of the parent's
 * children.
 */
#include "Core/Gui/GameControlHelper.h"

#include <memory>

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/TextLayer.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Widget/TrapHitTestListener.h"
#include "Core/Widget/Widget.h"

namespace gui {

// Each layer is taken off its parent before deletion, so the parent keeps no pointer to freed
// memory. The folder is deleted only when the helper opened it or was told it owns it.
GameControlHelper::~GameControlHelper() {
  for (layer::Layer* layer : createdLayers_) {
    if (layer::Layer* parent = layer->GetParent()) parent->RemoveChild(layer);
    delete layer;
  }
  delete trapListener_;
  if (ownsFolder_) delete folder_;
}

QLResultEnum GameControlHelper::Init(render::Render* render, const base::WString& folderName, widget::Widget* owner,
                                     layer::HitTestListener* listener, layer::Layer* parent) {
  file::ImageContainer* folder = file::FileManager::Instance()->OpenImageContainer(folderName);
  // On failure nothing has been stored yet, so an earlier folder stays in place.
  if (!folder) return QL_FAIL;
  return InitWithFolder(render, folder, owner, listener, parent, true);
}

QLResultEnum GameControlHelper::InitWithFolder(render::Render* render, file::ImageContainer* folder,
                                               widget::Widget* owner, layer::HitTestListener* listener,
                                               layer::Layer* parent, bool ownsFolder) {
  // The folder owned until now is freed unless it is the one being set again, which would
  // otherwise be deleted and then kept.
  if (ownsFolder_ && folder_ != folder) delete folder_;
  render_ = render;
  folder_ = folder;
  ownsFolder_ = ownsFolder;
  owner_ = owner;
  listener_ = listener;
  // With no parent given, the owner widget's layer is used; with neither, the parent layer is null
  // and new layers are attached only when a parent is passed to each call.
  parentLayer_ = parent ? parent : (owner ? owner->GetLayer() : nullptr);
  return QL_OK;
}

QLResultEnum GameControlHelper::LoadImageLayer(const base::WString& name, math::Rect& rect, layer::ImageLayer*& out) {
  if (!render_) return QL_FAIL;
  base::ImageInfo info;
  layer::ImageLayer* layer = nullptr;
  // The image comes from the stored folder; the result of Create is returned as it is.
  if (const QLResultEnum result = layer::ImageLayer::Create(*render_, name, folder_, &layer, &info)) return result;
  layer->SetListener(listener_);
  rect = info.rect;
  out = layer;
  return QL_OK;
}

// The folder's layout puts the layer in the same space as the parent layer, so the parent's
// position is taken off. For example, a layer at (120, 80, 0) under a parent at (100, 50, 0) ends
// at (20, 30, 0).
QLResultEnum GameControlHelper::CreatePlaced(const base::WString& name, layer::ImageLayer*& out) {
  math::Rect rect;
  if (const QLResultEnum result = LoadImageLayer(name, rect, out)) return result;
  if (parentLayer_) {
    const math::Point3& origin = parentLayer_->GetPosition();
    const math::Point3& position = out->GetPosition();
    out->SetPosition(position.x - origin.x, position.y - origin.y, position.z - origin.z);
  }
  return QL_OK;
}

QLResultEnum GameControlHelper::CreateImageLayer(const base::WString& name, int mode, layer::Layer* parent,
                                                 layer::ImageLayer** out) {
  layer::ImageLayer* layer = nullptr;
  if (const QLResultEnum result = CreatePlaced(name, layer)) return result;
  // The out pointer is filled before the layer is attached; AddLayer returns QL_OK in every case.
  if (out) *out = layer;
  return AddLayer(layer, mode, parent);
}

QLResultEnum GameControlHelper::CreateImageLayerBelow(const base::WString& name, int mode, layer::Layer* parent,
                                                      layer::ImageLayer** out) {
  layer::ImageLayer* layer = nullptr;
  if (const QLResultEnum result = CreatePlaced(name, layer)) return result;
  if (out) *out = layer;
  return InsertLayerFirst(layer, mode, parent);
}

QLResultEnum GameControlHelper::CreateTextLayer(const resource::ResourceHandle<render::Font>& font,
                                                const base::WString& text, int mode, layer::Layer* parent,
                                                layer::TextLayer** out) {
  // The text starts at the origin of its parent, centred both ways.
  auto* layer = new layer::TextLayer(font, text, 0.0f, 0.0f, render::kAlignCenter, true);
  layer->SetAnchor(render::kAnchorCenter, render::kAnchorMiddle);
  if (out) *out = layer;
  const QLResultEnum result = AddLayer(layer, mode, parent);
  // Snapping runs after the layer is attached, whatever AddLayer returned.
  layer->SnapToPixel();
  return result;
}

// Layers in the default mode keep their own hit testing and listener. The layer is recorded even
// when there is no parent to attach it to, so it is still freed with the helper.
layer::Layer* GameControlHelper::Adopt(layer::Layer* layer, int mode, layer::Layer* parent) {
  if (mode == kLayerMouseIgnored) layer->SetHitTestable(false);
  if (mode == kLayerMouseTrapped) layer->SetListener(GetTrapListener());
  createdLayers_.push_back(layer);
  return parent ? parent : parentLayer_;
}

QLResultEnum GameControlHelper::AddLayer(layer::Layer* layer, int mode, layer::Layer* parent) {
  if (layer::Layer* target = Adopt(layer, mode, parent)) target->AddChild(layer);
  return QL_OK;
}

QLResultEnum GameControlHelper::InsertLayerFirst(layer::Layer* layer, int mode, layer::Layer* parent) {
  if (layer::Layer* target = Adopt(layer, mode, parent)) target->InsertChildFirst(layer);
  return QL_OK;
}

widget::TrapHitTestListener* GameControlHelper::GetTrapListener() {
  // One trap listener is created on first use and shared by every trapped layer; the destructor
  // frees it.
  if (!trapListener_) trapListener_ = new widget::TrapHitTestListener(owner_);
  return trapListener_;
}

}  // namespace gui
