/*
 * Creates images from shared texture resources and render targets from new device textures. Each
 * image name, prefixed with its layout's root path when a layout is given, picks one cached
 * texture resource. That resource is given its Render, its layout and its load flags, and is
 * loaded once if it is not loaded yet. It is then wrapped in a new Image, and its description is
 * copied out on request. A failure to read a layer that has real pixels is reported to its layout.
 */
#include "Core/File/ImageContainer.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Resource/ResourceManager.h"

namespace render {

namespace {

// A layer with pixels to show, rather than a box or a marker that only places
// something.
bool ListsPicture(file::ImageContainer& container, const base::WString& name) {
  // True only for a listed, drawable layer with positive width and height; a layer with a
  // zero-width rect counts as no picture, so its failure is not noted on the layout.
  const base::ImageInfo* info = container.FindImageInfo(name);
  return info && info->drawable && info->rect.width > 0.0f && info->rect.height > 0.0f;
}

}  // namespace

QLResultEnum Render::CreateImage(const base::WString& name, file::ImageContainer* container,
                                 std::unique_ptr<Image>* out, base::ImageInfo* description) {
  // Pixels are filled as the load decides, and colour is kept.
  return CreateImage(name, container, out, description, false, ImagePixels::kColour);
}

QLResultEnum Render::CreateImageFilledWhenDrawn(const base::WString& name, std::unique_ptr<Image>* out,
                                                ImagePixels kept) {
  // No layout and no description: the texture is found by name alone, and its pixels wait for the
  // first draw.
  return CreateImage(name, nullptr, out, nullptr, true, kept);
}

QLResultEnum Render::CreateImage(const base::WString& name, file::ImageContainer* container,
                                 std::unique_ptr<Image>* out, base::ImageInfo* description, bool fillWhenDrawn,
                                 ImagePixels kept) {
  // A layer is cached under its layout's path, so equal layer names of two
  // layouts stay apart.
  const base::WString key = container ? container->GetRootPath() + name : name;
  // One handle is shared by every image made under the same key; a null handle means the manager
  // gave nothing.
  const auto handle = resource::ResourceManager::Instance()->Get<resource::ResourceTexture>(key);
  if (!handle) return QL_FAIL;
  if (const QLResultEnum result = handle->SetRender(this); result != QL_OK) return result;
  if (container) {
    if (const QLResultEnum result = handle->SetContainer(container, name); result != QL_OK) return result;
  }
  // These flags only steer the next load, so a texture an earlier image already loaded keeps the
  // way it was loaded.
  if (fillWhenDrawn) handle->FillOnFirstUse();
  if (kept == ImagePixels::kOnlyAlpha) handle->KeepOnlyAlpha();
  // The layout is told, so that what shows it may refuse to show it half
  // drawn.
  const auto unreadable = [&](QLResultEnum result) {
    if (container && ListsPicture(*container, name)) container->NoteUnreadableImage();
    return result;
  };
  // A texture shared with an earlier image is already loaded and is not decoded again.
  if (!handle->IsLoaded()) {
    if (const QLResultEnum result = handle->Load(); result != QL_OK) return unreadable(result);
  }
  auto image = std::make_unique<Image>();
  image->SetResource(handle);
  // A layout that reads pictures whole needs the pixels now; a failed fill counts as an unreadable
  // image and out stays untouched.
  if (container && container->ReadsPicturesWhole() && !image->FillNow()) return unreadable(QL_FAIL);
  *out = std::move(image);
  // Copies only the resource's ImageInfo part, which a layer load takes from its layout.
  if (description) *description = *handle.Get();
  return QL_OK;
}

// The texture is made first and then sized; if either step fails, out is left as it was.
QLResultEnum Render::CreateRenderTarget(int width, int height, std::unique_ptr<RenderTarget>* out, bool ortho) {
  std::unique_ptr<TextureDX9> texture;
  if (const QLResultEnum result = TextureDX9::Create(*this, &texture); result != QL_OK) return result;
  if (const QLResultEnum result = texture->CreateRenderTarget(width, height); result != QL_OK) return result;
  *out = std::make_unique<RenderTarget>(std::move(texture), ortho);
  return QL_OK;
}

}  // namespace render
