/*
 * Loads a document from a path or from memory the caller holds, and frees a loaded document. Both
 * loaders end in Decode, which allocates the document, stores the pixel limit, and runs
 * DecodePsdSections. That function reads the header, colour mode data, image resources, layers and
 * masks, and the merged image in file order, stopping at the first error. Allocation failures
 * thrown during decoding become kPsdOutOfMemory, and a document reaches the caller only when every
 * section succeeds.
 */
#include "Psd/PsdDocument.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "Psd/PsdError.h"
#include "Psd/PsdSections.h"

namespace psd {

namespace {

// The format counts sizes in 32 bits: no document is larger.
constexpr std::uint64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();

int DecodePsdSections(PsdCursor& cursor, PsdDocument& document, PsdKeep keep) {
  using SectionReader = int (*)(PsdCursor&, PsdDocument&);
  constexpr SectionReader kSections[] = {ReadPsdHeader, ReadPsdColorModeData, ReadPsdImageResources};
  // Each reader advances the shared cursor, so the order here must be the order of the sections in
  // the file.
  for (SectionReader read : kSections) {
    const int result = read(cursor, document);
    if (result != kPsdOk) {
      return result;
    }
  }
  const int layers = ReadPsdLayerAndMaskInfo(cursor, document, keep);
  if (layers != kPsdOk) {
    return layers;
  }
  // The merged picture is the last section.
  if (keep != PsdKeep::kEverything && !document.layers.empty()) {
    return kPsdOk;
  }
  return ReadPsdCompositeImage(cursor, document, keep);
}

int Decode(PsdDocument** out, const std::uint8_t* data, std::uint64_t size, PsdKeep keep,
           std::uint64_t maxImagePixels) {
  // Empty input fails before anything is allocated, and null is stored.
  if (size == 0) {
    *out = nullptr;
    return kPsdShortData;
  }
  std::unique_ptr<PsdDocument> document(new (std::nothrow) PsdDocument());
  if (!document) {
    return kPsdOutOfMemory;
  }
  document->maxImagePixels = maxImagePixels;
  PsdCursor cursor(data, size);
  int result = kPsdOk;
  // A length_error, thrown for a container sized past its maximum, counts as running out of memory
  // just like bad_alloc. On any failure the unique_ptr frees the partial document.
  try {
    result = DecodePsdSections(cursor, *document, keep);
  } catch (const std::bad_alloc&) {
    result = kPsdOutOfMemory;
  } catch (const std::length_error&) {
    result = kPsdOutOfMemory;
  }
  *out = result == kPsdOk ? document.release() : nullptr;
  return result;
}

// One read of the whole file: its size first, then its bytes, which need no
// clearing before they are read over.
int ReadWholeFile(std::FILE* file, std::unique_ptr<std::uint8_t[]>& bytes, std::uint64_t& size) {
  if (std::fseek(file, 0, SEEK_END) != 0) {
    return kPsdCannotOpen;
  }
  // ftell returns a long, and a negative value signals failure.
  const long end = std::ftell(file);
  if (end < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    return kPsdCannotOpen;
  }
  // Sizes above UINT32_MAX are refused before any allocation.
  if (static_cast<std::uint64_t>(end) > kMaxFileSize) {
    return kPsdBadDimensions;
  }
  try {
    bytes = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(end));
  } catch (const std::bad_alloc&) {
    return kPsdOutOfMemory;
  }
  // A file that shrank since it was measured gives what it still holds.
  size = std::fread(bytes.get(), 1, static_cast<std::size_t>(end), file);
  return kPsdOk;
}

}  // namespace

int LoadPsdDocument(PsdDocument** out, const char* path) {
  if (!out) {
    return kPsdNullArgument;
  }
  if (!path) {
    return kPsdCannotOpen;
  }
  std::FILE* file = std::fopen(path, "rb");
  if (!file) {
    return kPsdCannotOpen;
  }
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint64_t size = 0;
  const int result = ReadWholeFile(file, bytes, size);
  // The file is closed before decoding starts; only the bytes already in memory are used.
  std::fclose(file);
  if (result != kPsdOk) {
    *out = nullptr;
    return result;
  }
  // Path loads always keep everything and set no pixel limit.
  return Decode(out, bytes.get(), size, PsdKeep::kEverything, kPsdNoImagePixelLimit);
}

int LoadPsdDocumentFromMemory(PsdDocument** out, const void* data, std::size_t size, PsdKeep keep,
                              std::uint64_t maxImagePixels) {
  if (!out) {
    return kPsdNullArgument;
  }
  // Null data with a size of 0 is passed on, and Decode fails it as short data.
  if (!data && size > 0) {
    return kPsdCannotOpen;
  }
  return Decode(out, static_cast<const std::uint8_t*>(data), size, keep, maxImagePixels);
}

int FreePsdDocument(PsdDocument* document) {
  if (!document) {
    return kPsdNullArgument;
  }
  delete document;
  return kPsdOk;
}

}  // namespace psd
