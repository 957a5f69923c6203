// Writes the game's sound effects, its music and the sound sheet that names
// the effects by tag, all synthesised, under the data root given as the first
// argument. The build names the effect files it expects after it; a list that
// differs from the tool's own is an error, so the two cannot drift apart.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tools/sounds/Effects.h"
#include "tools/sounds/Synth/Encode.h"
#include "tools/sounds/Synth/Synth.h"

namespace {

using synth::Note;
using synth::Semitone;
using synth::Wave;

constexpr float kEffectQuality = 0.4f;
constexpr float kMusicQuality = 0.2f;

// A loop of four bars: a bass note per beat and an arpeggio in eighths over
// the chord of each bar, different per track in key, tempo and chords.
synth::Pcm MusicLoop(int root, float beatsPerMinute, const std::array<int, 4>& chordSteps) {
  const float beat = 60.0f / beatsPerMinute;
  const float seconds = beat * 16.0f;
  std::vector<Note> notes;
  constexpr std::array<int, 4> kArpeggio = {0, 4, 7, 12};
  for (int bar = 0; bar < 4; ++bar) {
    const int chord = root + chordSteps[static_cast<std::size_t>(bar)];
    for (int step = 0; step < 4; ++step) {
      const float at = (static_cast<float>(bar * 4 + step)) * beat;
      notes.push_back({at, beat * 0.9f, Semitone(chord - 24), Semitone(chord - 24), 0.3f, Wave::kTriangle, 3});
    }
    for (int step = 0; step < 8; ++step) {
      const float at = (static_cast<float>(bar * 8 + step)) * beat * 0.5f;
      const int pitch = chord + kArpeggio[static_cast<std::size_t>(step % 4)];
      notes.push_back({at, beat * 0.45f, Semitone(pitch), Semitone(pitch), 0.15f, Wave::kSine, 6});
    }
  }
  return synth::Render(notes, seconds);
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (out) return true;
  std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return false;
}

bool WriteVorbis(const std::filesystem::path& path, const synth::Pcm& pcm, float quality) {
  const std::string bytes = synth::EncodeVorbis(pcm, quality);
  if (bytes.empty()) {
    std::fprintf(stderr, "cannot encode %s\n", path.string().c_str());
    return false;
  }
  return WriteFile(path, bytes);
}

// False, saying what differs, when the build expects other effect files.
bool SameFiles(const std::vector<sounds::Effect>& effects, const std::set<std::string>& expected) {
  std::set<std::string> made;
  for (const sounds::Effect& effect : effects) made.insert(effect.file);
  for (const std::string& file : made)
    if (!expected.count(file)) std::fprintf(stderr, "the build does not expect the effect %s\n", file.c_str());
  for (const std::string& file : expected)
    if (!made.count(file)) std::fprintf(stderr, "the build expects an effect %s that is not made\n", file.c_str());
  return made == expected;
}

// One row per tag: "tag;file;volume;group;0".
std::string SheetRows(const sounds::Effect& effect) {
  char volume[16];
  std::snprintf(volume, sizeof volume, "%g", static_cast<double>(effect.volume));
  std::string rows;
  for (const std::string& tag : effect.tags)
    rows += tag + ";" + effect.file + ".ogg;" + volume + ";" + std::to_string(effect.group) + ";0\n";
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data root> <effect file>...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::vector<sounds::Effect> effects = sounds::Effects();
  if (!SameFiles(effects, std::set<std::string>(argv + 2, argv + argc))) return 1;
  bool written = true;

  std::string sheet = "#tag;file;volume;group;unused\n";
  for (const sounds::Effect& effect : effects) {
    written &= WriteVorbis(root / "kp/data/sound" / (effect.file + ".ogg"), synth::Render(effect.notes, effect.seconds),
                           kEffectQuality);
    sheet += SheetRows(effect);
  }
  written &= WriteFile(root / "kp/sounds_sheet.csv", sheet);

  const std::filesystem::path music = root / "kp/data/music";
  written &= WriteVorbis(music / "main_menu.ogg", MusicLoop(-5, 84, {0, 5, 3, 7}), kMusicQuality);
  constexpr std::array<std::array<int, 4>, 7> kChords = {
      {{0, 5, 7, 5}, {0, 3, 8, 7}, {0, 7, 9, 5}, {0, 8, 3, 10}, {0, 5, 10, 7}, {0, 4, 9, 7}, {0, 10, 8, 7}}};
  for (int track = 0; track < 7; ++track) {
    const std::string name = "ingame" + std::to_string(track + 1) + ".ogg";
    written &= WriteVorbis(
        music / name,
        MusicLoop(-9 + track * 2, 100.0f + 6.0f * static_cast<float>(track), kChords[static_cast<std::size_t>(track)]),
        kMusicQuality);
  }
  return written ? 0 : 1;
}
