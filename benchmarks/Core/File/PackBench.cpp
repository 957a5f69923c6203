/*
 * Benchmarks a pack archive against the C library's file reads: mounting a directory of many
 * entries, reading one packed file in small chunks, and opening it with its checksum check. Each
 * benchmark builds its own Pack in a fresh temporary folder before timing; the Archiver is made
 * inside the loop where its construction is measured, and outside where only reads are.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Checksum.h"
#include "Core/Base/FileStream.h"
#include "Core/File/Archiver.h"
#include "Core/File/PackDirectory.h"
#include "tests/Support/TempFolder.h"

namespace {

constexpr std::uint32_t kFileBytes = 256;
constexpr std::uint32_t kLargeFileBytes = 4u << 20;

// A pack of count small files named as the game's data is, followed by one
// large file, written once into a temporary folder with the checksums of
// their bytes.
class Pack {
 public:
  explicit Pack(int count) {
    file::PackDirectory directory;
    const std::vector<char> small(kFileBytes, 'x');
    for (int i = 0; i < count; ++i) {
      // i = 250 gives levels_normal/2/level_250.xml, one folder for each hundred files.
      const std::string name = "levels_normal/" + std::to_string(i / 100) + "/level_" + std::to_string(i) + ".xml";
      file::PackEntry& entry = directory.entries[base::WString(name.begin(), name.end())];
      entry.size = kFileBytes;
      entry.checksum = base::Checksum32(small.data(), small.size());
    }
    const std::vector<char> large(kLargeFileBytes, 'x');
    directory.entries[kLarge] = {kLargeFileBytes, 0, 0, base::Checksum32(large.data(), large.size())};
    // Files follow the directory in the map's order, each at the end of the one before; since
    // every byte written is 'x', each entry's data matches the checksum of its 'x' buffer whatever
    // order the map gives.
    std::uint32_t offset = static_cast<std::uint32_t>(directory.GetByteSize());
    for (auto& [name, entry] : directory.entries) {
      entry.offset = offset;
      offset += entry.size;
    }
    base::FileStream stream;
    written_ = stream.Open(Path(), 1, 0) == QL_OK && directory.Write(stream) == QL_OK;
    // The body is the sum of all entry sizes: count * 256 bytes plus 4 MiB.
    const std::vector<char> bytes(offset - directory.GetByteSize(), 'x');
    // A failure at any step leaves written_ false, and each benchmark then skips.
    written_ = written_ && stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == bytes.size();
  }

  bool Written() const { return written_; }
  base::WString Path() const { return folder_.Wide("data.dat"); }
  std::string NarrowPath() const { return (folder_.Path() / "data.dat").string(); }
  static inline const base::WString kLarge = u"music/theme.ogg";

 private:
  testing_support::TempFolder folder_;
  bool written_ = false;
};

void BM_MountPack(benchmark::State& state) {
  const Pack pack(static_cast<int>(state.range(0)));
  if (!pack.Written()) return state.SkipWithError("the pack cannot be written");
  for (auto _ : state) {
    file::Archiver archiver(u"kp/", pack.Path(), nullptr);
    benchmark::DoNotOptimize(archiver.GetDirectory().entries.size());
  }
  // Items are the small files in the directory, counted once per mount.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MountPack)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Small reads such as a parser or a streamed decoder makes.
void BM_SmallReadsFromPackedFile(benchmark::State& state) {
  const Pack pack(1);
  if (!pack.Written()) return state.SkipWithError("the pack cannot be written");
  file::Archiver archiver(u"kp/", pack.Path(), nullptr);
  const auto chunk = static_cast<std::uint32_t>(state.range(0));
  std::vector<char> buffer(chunk);
  for (auto _ : state) {
    // Opening per iteration restarts at the file's first byte; reads stop at the first short read,
    // and 4 MiB divides evenly by 16, 256 and 4096, so each pass reads the whole file.
    const std::unique_ptr<base::Stream> stream(archiver.OpenStream(Pack::kLarge));
    while (stream->Read(buffer.data(), chunk) == chunk) benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kLargeFileBytes);
}
BENCHMARK(BM_SmallReadsFromPackedFile)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);

// A packed file's first opening in a run, which sums its bytes against its
// checksum: what the check adds to reading it, beside the reads above.
void BM_FirstOpenOfPackedFile(benchmark::State& state) {
  const Pack pack(1);
  if (!pack.Written()) return state.SkipWithError("the pack cannot be written");
  for (auto _ : state) {
    file::Archiver archiver(u"kp/", pack.Path(), nullptr);
    const std::unique_ptr<base::Stream> stream(archiver.OpenStream(Pack::kLarge));
    // A null stream ends the run with the error instead of timing a failed open.
    if (!stream) return state.SkipWithError("the file fails its checksum");
  }
  state.SetBytesProcessed(state.iterations() * kLargeFileBytes);
}
BENCHMARK(BM_FirstOpenOfPackedFile)->Unit(benchmark::kMillisecond);

// The same reads through the C library's buffered file, for comparison.
void BM_SmallReadsWithFread(benchmark::State& state) {
  const Pack pack(1);
  if (!pack.Written()) return state.SkipWithError("the pack cannot be written");
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::vector<char> buffer(chunk);
  for (auto _ : state) {
    std::FILE* file = std::fopen(pack.NarrowPath().c_str(), "rb");
    while (std::fread(buffer.data(), 1, chunk, file) == chunk) benchmark::ClobberMemory();
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * kLargeFileBytes);
}
BENCHMARK(BM_SmallReadsWithFread)->Arg(16)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
