/*
 * Picks and prepares an image decoder for one file. A document layer with a description gets a
 * raw-pixel decoder sized from that description. Any other file gets a DDS decoder or a Devil
 * decoder of the matching type, chosen by its extension. CreateImageData loads the whole file
 * through that decoder, and ReadImageSize loads only its size. Both return null when no decoder
 * fits or when loading fails.
 */
#include "Core/Render/ImageLoader.h"

#include "Core/Base/LogMessage.h"
#include "Core/Render/ImageDataDDS.h"
#include "Core/Render/ImageDataDevil.h"
#include "Core/Render/ImageDataRaw.h"

namespace render {

namespace {

std::unique_ptr<ImageData> NewDecoder(const base::WString& extension, int maxSide) {
  // Only the first four characters are compared, case as given: ".pngx" is taken as ".png", while
  // ".PNG" or ".jpeg" (cut to ".jpe") matches no decoder.
  const base::WString key = extension.substr(0, 4);
  if (key == u".dds") return std::make_unique<ImageDataDDS>();
  if (key == u".bmp") return std::make_unique<ImageDataDevil>(platform::ImageType::kBmp, maxSide);
  if (key == u".jpg") return std::make_unique<ImageDataDevil>(platform::ImageType::kJpg, maxSide);
  if (key == u".gif") return std::make_unique<ImageDataDevil>(platform::ImageType::kGif, maxSide);
  if (key == u".png") return std::make_unique<ImageDataDevil>(platform::ImageType::kPng, maxSide);
  if (key == u".tga") return std::make_unique<ImageDataDevil>(platform::ImageType::kTga, maxSide);
  return nullptr;
}

std::unique_ptr<ImageData> NewFileDecoder(const base::WString& extension, int maxSide,
                                          const base::ImageInfo* description) {
  // A description marked fromDocument wins over the extension, and its rectangle's float sizes are
  // cut to int.
  std::unique_ptr<ImageData> decoder = description && description->fromDocument
                                           ? std::make_unique<ImageDataRaw>(static_cast<int>(description->rect.width),
                                                                            static_cast<int>(description->rect.height))
                                           : NewDecoder(extension, maxSide);
  // Only the extension path can give null here, so the log names the extension that matched
  // nothing.
  if (!decoder) QL_LOG(u"No image decoder for extension '%s'\n").AddArg(extension);
  return decoder;
}

}  // namespace

std::unique_ptr<ImageData> ImageLoader::CreateImageData(base::Stream& stream, const base::WString& extension,
                                                        int maxSide, const base::ImageInfo* description) const {
  std::unique_ptr<ImageData> decoder = NewFileDecoder(extension, maxSide, description);
  // A decoder whose Load fails is destroyed here, and the caller only sees null.
  if (!decoder || decoder->Load(stream, extension) != QL_OK) return nullptr;
  return decoder;
}

std::unique_ptr<ImageData> ImageLoader::ReadImageSize(base::Stream& stream, const base::WString& extension,
                                                      int maxSide) const {
  // No description is passed, so a document layer is sized here by the decoder of its extension.
  std::unique_ptr<ImageData> decoder = NewFileDecoder(extension, maxSide, nullptr);
  if (!decoder || decoder->LoadSize(stream, extension) != QL_OK) return nullptr;
  return decoder;
}

}  // namespace render
