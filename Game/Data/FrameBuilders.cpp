/*
 * Builds frames, boxes and image layers from the layers of a layered image container. A layer is
 * looked up by its exact path, its pixels become a new image made by the running application, and
 * its rectangle, name and index are copied onto the target. Every builder that draws loads the
 * image before reading the layer's rectangle, so a missing layer still leaves the target with no
 * image and with its old placement.
 */
#include "Game/Data/FrameBuilders.h"

#include <memory>

#include "Core/Base/ImageInfo.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/ImageContainer.h"
#include "Core/Layer/ImageLayer.h"
#include "Core/Layer/Layer.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/KpFrameEntry.h"

const base::ImageInfo* FindPsdLayer(file::ImageContainer& container, const base::WString& path) {
  return container.FindImageInfo(path);
}

render::Image* LoadPsdLayerImage(file::ImageContainer& container, const base::WString& path) {
  const base::ImageInfo* layer = FindPsdLayer(container, path);
  // Box and centre markers of a document have a place but no pixels.
  if (!layer || !layer->drawable) return nullptr;
  // A zero or negative width or height is logged on every request, unlike a non-drawable layer,
  // which gives null without a log line.
  if (layer->rect.width <= 0.0f || layer->rect.height <= 0.0f) {
    QL_LOG(u"Layer '%s' of '%s' has no size and is not drawn\n").AddArg(path).AddArg(container.GetPath());
    return nullptr;
  }
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!application) return nullptr;
  std::unique_ptr<render::Image> image = application->CreateImage(layer->name, &container);
  if (!image)
    QL_LOG(u"Layer '%s' of '%s' could not be read and is not drawn\n").AddArg(path).AddArg(container.GetPath());
  // release() hands ownership to the caller; a failed read releases as null.
  return image.release();
}

KpFrameEntry* CreateFrameEntryFromPsd(file::ImageContainer& container, const base::WString& path) {
  auto frame = new KpFrameEntry;
  PlaceFrameOnPsdLayer(*frame, container, path);
  return frame;
}

std::unique_ptr<KpFrameEntry> CreateBoxFromPsdLayer(file::ImageContainer& container, const base::WString& path) {
  const base::ImageInfo* layer = FindPsdLayer(container, path);
  if (!layer) return nullptr;
  auto box = std::make_unique<KpFrameEntry>();
  box->x = layer->rect.x;
  box->y = layer->rect.y;
  box->width = layer->rect.width;
  box->height = layer->rect.height;
  return box;
}

void PlaceFrameOnPsdLayer(KpFrameEntry& frame, file::ImageContainer& container, const base::WString& path) {
  // The old image is freed only if the frame owned it, and before the pointer is replaced; the
  // frame then counts as owning the new image even when that is null.
  if (frame.ownsImage) delete frame.image;
  frame.ownsImage = true;
  frame.image = LoadPsdLayerImage(container, path);
  const base::ImageInfo* layer = FindPsdLayer(container, path);
  if (!layer) return;
  frame.x = layer->rect.x;
  frame.y = layer->rect.y;
  frame.width = layer->rect.width;
  frame.height = layer->rect.height;
  frame.name = layer->name;
  frame.z = layer->index;
}

void SetImageLayerFromPsd(layer::ImageLayer& imageLayer, file::ImageContainer& container, const base::WString& path,
                          float originX, float originY) {
  imageLayer.SetImage(LoadPsdLayerImage(container, path), true);
  const base::ImageInfo* layer = FindPsdLayer(container, path);
  if (!layer) return;
  // Layout coordinates minus the origin: a layer at (300, 200) with origin (100, 50) is placed at
  // (200, 150), with depth 0.
  imageLayer.SetPosition(layer->rect.x - originX, layer->rect.y - originY, 0.0f);
}

void DetachLayer(layer::Layer* child) {
  if (!child) return;
  layer::Layer* parent = child->GetParent();
  if (parent && !parent->GetChildren().empty()) parent->RemoveChild(child);
}
