#include "Core/File/PsdFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "Core/Base/ByteViewStream.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageFileInfo.h"
#include "Core/File/Path.h"
#include "Core/File/PsdLayerStream.h"
#include "Platform/ImageDecoder.h"
#include "Psd/PsdDocument.h"

namespace file {

namespace {

// A layer's 0xAARRGGBB words lie in memory as B, G, R, A, the bytes of the
// 32-bit ARGB texture format, which its stream gives.
static_assert(std::endian::native == std::endian::little);

// The decoder bounds what it allocates from the header; this bounds the file
// read whole before the decoder sees it.
constexpr std::uint32_t kMaxDocumentBytes = 512u << 20;

}  // namespace

void PsdFile::DocumentDeleter::operator()(psd::PsdDocument* document) const { psd::FreePsdDocument(document); }

PsdFile::PsdFile(base::WString documentPath, FileContainer* container)
    : TableImageContainer(std::move(documentPath), container) {}

PsdFile::~PsdFile() = default;

QLResultEnum PsdFile::Load() {
  if (!ReadWholeFile(GetPath(), kMaxDocumentBytes, bytes_)) {
    QL_LOG(u"Layered document '%s' cannot be read\n").AddArg(GetPath());
    return QL_FAIL;
  }
  psd::PsdDocument* document = nullptr;
  const int code = psd::LoadPsdDocumentFromMemory(&document, bytes_.data(), bytes_.size(), psd::PsdKeep::kLayerRecords,
                                                  platform::kMaxImagePixels);
  document_.reset(document);
  if (code != 0 || !document_) {
    QL_LOG(u"Layered document '%s' cannot be decoded (code %d)\n").AddArg(GetPath()).AddArg(code);
    document_.reset();
    bytes_ = {};
    return QL_FAIL;
  }
  AddLayers();
  return QL_OK;
}

// The decoder lists layers bottom-most first, a group's closing divider
// below its layers and its opening entry above them; walking from the top
// opens each group before its layers.
void PsdFile::AddLayers() {
  const std::vector<psd::PsdLayerEntry>& entries = document_->layers;
  std::vector<base::WString> groups;
  base::WString prefix;
  const auto rebuildPrefix = [&] {
    prefix.clear();
    for (const base::WString& group : groups) prefix += group + u'/';
  };
  for (std::size_t i = entries.size(); i-- > 0;) {
    const psd::PsdLayerEntry& entry = entries[i];
    if (entry.kind == psd::kPsdGroupStart) {
      groups.push_back(base::ToWide(entry.name, base::kEncodingUtf8));
      rebuildPrefix();
    } else if (entry.kind == psd::kPsdGroupEnd) {
      if (groups.empty()) continue;
      groups.pop_back();
      rebuildPrefix();
    } else {
      layers_.Add(PsdFileLayer(entry, prefix + base::ToWide(entry.name, base::kEncodingUtf8), static_cast<int>(i),
                               kImageScale));
    }
  }
}

base::Stream* PsdFile::OpenStream(const base::WString& path) {
  const PsdFileLayer* layer = layers_.Find(path);
  if (!layer) return nullptr;
  const psd::PsdLayerEntry& entry = layer->GetEntry();
  const std::vector<std::uint32_t>& pixels = entry.pixels;
  if (static_cast<std::uint64_t>(std::max(entry.width, 0)) * static_cast<std::uint64_t>(std::max(entry.height, 0)) >
      UINT32_MAX / 4) {
    QL_LOG(u"Layer '%s' of '%s' is too big for a stream\n").AddArg(path).AddArg(GetPath());
    return nullptr;
  }
  // Only the merged picture of a document without layers arrives decoded.
  if (!pixels.empty()) return new base::ByteViewStream(pixels.data(), static_cast<std::uint32_t>(pixels.size() * 4));
  return new PsdLayerStream(*document_, entry, bytes_, GetPath() + u":" + path);
}

base::StreamCreator* PsdFile::CreateStreamCreator(const base::WString&) { return nullptr; }

ImageFileInfo* PsdFile::OpenImage(const base::WString& name, const base::WString* extensions, int count, int* index) {
  const PsdFileLayer* layer = layers_.Find(name);
  if (!layer) return nullptr;
  // A layer's pixels are found under its bare name, the empty extension.
  for (int i = 0; extensions && i < count; ++i)
    if (extensions[i].empty() && index) *index = i;
  return new ImageFileInfo(GetNameWithoutExtension(name), name, this, true, *layer);
}

int PsdFile::GetImageCount() { return layers_.DistinctCount(); }

bool PsdFile::ImageFileExists(const base::WString&) { return false; }

}  // namespace file
