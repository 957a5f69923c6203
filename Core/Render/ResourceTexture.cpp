/*
 * Loads a texture resource either from a layer of a layout or from a file found by name. The
 * pixels are decoded within the device's largest side and then uploaded. A layer that lives in an
 * atlas loads the shared atlas instead of pixels of its own. SetRender, and for a layer
 * SetContainer, must come before Load, since DoLoad reads both. A file loaded on its own with
 * FillOnFirstUse keeps a decoder that reads the file again when the texture is first drawn.
 */
#include "Core/Render/ResourceTexture.h"

#include "Core/Base/LogMessage.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/ImageFileInfo.h"
#include "Core/File/Path.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "Core/Render/ImageDataReread.h"
#include "Core/Render/ImageLoader.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"

namespace resource {

ResourceTexture::ResourceTexture() = default;
ResourceTexture::~ResourceTexture() = default;

const base::WString* ResourceTexture::GetExtensions() { return file::ImageContainer::GetImageExtensions(); }

int ResourceTexture::GetExtensionCount() { return file::ImageContainer::GetImageExtensionCount(); }

QLResultEnum ResourceTexture::Release() { return ResourceManager::Instance()->Release(this); }

QLResultEnum ResourceTexture::SetRender(render::Render* render) {
  render_ = render;
  return QL_OK;
}

QLResultEnum ResourceTexture::SetContainer(file::ImageContainer* container, const base::WString& name) {
  container_ = container;
  nameInContainer_ = name;
  return QL_OK;
}

render::TextureDX9* ResourceTexture::GetDeviceTexture() const {
  // Atlas paths come from data files: a chain that loops ends somewhere.
  const ResourceTexture* texture = this;
  // Follows atlas parents at most 16 steps, so an atlas inside an atlas resolves to the last one,
  // and a looping chain stops at whichever texture it has reached.
  for (int depth = 0; texture->parent_ && depth < 16; ++depth) texture = texture->parent_.Get();
  return texture->texture_.get();
}

namespace {

// The file of that name as a lookup finds it now, under the first extension
// that exists.
std::unique_ptr<base::Stream> ReopenFile(const base::WString& name) {
  // With no file manager, or when no file is found, the result is a null stream.
  file::FileManager* files = file::FileManager::Existing();
  int index = 0;
  const std::unique_ptr<file::FileInfo> entry(
      files ? files->Open(name, ResourceTexture::GetExtensions(), ResourceTexture::GetExtensionCount(), &index)
            : nullptr);
  return std::unique_ptr<base::Stream>(entry ? entry->OpenStream() : nullptr);
}

}  // namespace

QLResultEnum ResourceTexture::DoLoad() {
  // The texture is made on the Render's device, so a load without one fails.
  if (!render_) return QL_FAIL;
  int index = 0;
  std::unique_ptr<file::FileInfo> entry;
  if (container_) {
    std::unique_ptr<file::ImageFileInfo> image(
        container_->OpenImage(nameInContainer_, GetExtensions(), GetExtensionCount(), &index));
    // Copies the layer's description, including its atlas fields, over this resource's own, before
    // the atlas check reads them.
    if (image) static_cast<base::ImageInfo&>(*this) = image->GetImageInfo();
    if (image && inAtlas) return LoadAtlas();
    entry = std::move(image);
  } else {
    entry.reset(file::FileManager::Instance()->Open(GetName(), GetExtensions(), GetExtensionCount(), &index));
  }
  if (!entry) {
    QL_LOG(u"Image '%s' not found\n").AddArg(GetName());
    return QL_FAIL;
  }
  const std::unique_ptr<base::Stream> stream(entry->OpenStream());
  if (!stream) return QL_FAIL;
  // Index 0 means the name matched as it stands, so its own extension names the format; a match at
  // index 2 uses GetExtensions()[2] instead.
  const base::WString extension = index == 0 ? file::GetExtension(GetName()) : GetExtensions()[index];
  // The texture comes first: its device's limit bounds what is decoded.
  if (const QLResultEnum result = render::TextureDX9::Create(*render_, &texture_); result != QL_OK) return result;
  if (onlyAlpha_) texture_->KeepOnlyAlpha();
  const bool reread = fillOnFirstUse_ && !container_;
  std::unique_ptr<render::ImageData> decoder;
  if (reread) {
    decoder = std::make_unique<render::ImageDataReread>(texture_->GetMaxSide(), GetName(),
                                                        [name = GetName()] { return ReopenFile(name); });
    // A decoder that cannot read the stream is dropped and handled as an image that cannot be
    // loaded.
    if (decoder->Load(*stream, extension) != QL_OK) decoder.reset();
  } else {
    decoder = render::ImageLoader::Instance()->CreateImageData(*stream, extension, texture_->GetMaxSide(),
                                                               container_ ? this : nullptr);
  }
  if (!decoder) {
    // Dropped so that no empty device texture remains after a failed load.
    texture_.reset();
    QL_LOG(u"Image '%s' cannot be loaded\n").AddArg(GetName());
    return QL_FAIL;
  }
  // A layer keeps the size its layout gave it; a file loaded on its own takes the decoded size.
  if (!container_) {
    rect.width = static_cast<float>(decoder->GetWidth());
    rect.height = static_cast<float>(decoder->GetHeight());
  }
  if (reread) {
    // The texture takes over the decoder and fills itself when it is first used.
    texture_->CreateOnFirstUse(std::move(decoder));
    return QL_OK;
  }
  if (const QLResultEnum result = texture_->CreateFromImage(*decoder); result != QL_OK) {
    texture_.reset();
    return result;
  }
  return QL_OK;
}

QLResultEnum ResourceTexture::LoadAtlas() {
  parent_ = ResourceManager::Instance()->Get<ResourceTexture>(atlasPath);
  // An atlas path that names this same resource would make the resource its own parent, so it is
  // refused and the handle is cleared.
  if (!parent_ || parent_.Get() == this) {
    parent_ = {};
    QL_LOG(u"Atlas '%s' of image '%s' cannot be used\n").AddArg(atlasPath).AddArg(GetName());
    return QL_FAIL;
  }
  if (const QLResultEnum result = parent_->SetRender(render_); result != QL_OK) return result;
  // The atlas's pixels wait for its first draw, and an atlas that another layer already loaded is
  // not loaded again.
  parent_->FillOnFirstUse();
  if (!parent_->IsLoaded()) return parent_->Load();
  return QL_OK;
}

QLResultEnum ResourceTexture::DoUnload() {
  // Dropping the parent handle lets the atlas be released once no layer holds it.
  texture_.reset();
  parent_ = {};
  return QL_OK;
}

}  // namespace resource
