// libFuzzer entry for particle files: the input is opened as a particle file
// whose folders are walked as the particle system walks them; every emitter
// is started, played for a while and drawn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Particles/ParticleFile.h"
#include "tests/Support/FuzzCheck.h"

namespace {

using fuzz_support::Check;

// Eight updates of 100 ms play an emitter for at most 0.8 seconds of its time. Play stops sooner
// if Update returns false.
constexpr int kUpdates = 8;
constexpr double kUpdateMilliseconds = 100.0;
// This is the size asked of each rendered list. An emitter with more than 500 live particles is
// split across several lists, so NextRenderedList gets exercised too.
constexpr std::uint32_t kQuadsPerList = 500;

// Each list's count must match the number of quads NextParticleQuad yields for it. The counts
// summed over all lists must equal the live particle count. A list with count zero ends the loop.
void Draw(particles::Emitter& emitter) {
  std::size_t drawn = 0;
  particles::RenderedList list;
  for (emitter.FirstRenderedList(list, kQuadsPerList); list.count != 0; emitter.NextRenderedList(list)) {
    Check(list.count <= kQuadsPerList, "a list holds at most the quads asked for");
    particles::ParticleQuad quad;
    for (std::uint32_t i = 0; i < list.count; ++i) Check(emitter.NextParticleQuad(quad), "a list has its quads");
    Check(!emitter.NextParticleQuad(quad), "a list has no more quads than its count");
    drawn += list.count;
  }
  Check(drawn == emitter.GetParticleCount(), "every live particle is drawn once");
}

void Play(particles::Emitter& emitter) {
  emitter.Start();
  for (int update = 0; update < kUpdates && emitter.Update(kUpdateMilliseconds); ++update) Draw(emitter);
}

void PlayFolder(particles::File& file, const std::string& folder) {
  // A folder that cannot be entered is skipped without the ".." step, so the current folder stays
  // where the caller left it.
  if (!file.SetCurrentFolder(folder)) return;
  particles::FindRecord record;
  for (const char* found = file.FindFirst(record); found; found = file.FindNext(record)) {
    // The name is kept in its own string before the recursive call or LoadEmitter use it.
    const std::string name = found;
    if (!record.isEmitter) {
      // A record that is not an emitter is a sub-folder. Each recursive call leaves by "..", so
      // the file is back in this folder before FindNext continues.
      PlayFolder(file, name);
      continue;
    }
    if (std::unique_ptr<particles::Emitter> emitter = file.LoadEmitter(name)) Play(*emitter);
  }
  file.SetCurrentFolder("..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::unique_ptr<particles::File> file = particles::File::Open(reinterpret_cast<const char*>(data), size, error);
  if (!file) {
    // A refused input must still come with a non-empty reason.
    Check(!error.empty(), "a refused file says why");
    return 0;
  }
  for (std::size_t i = 0; i < file->GetStaticAtlasCount(); ++i)
    Check(file->GetStaticAtlas(i) != nullptr, "every atlas below the count is there");
  PlayFolder(*file, "");
  return 0;
}
