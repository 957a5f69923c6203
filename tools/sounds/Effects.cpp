/*
 * Builds, as plain data, every sound effect the game uses. Each Effect pairs an output file name,
 * a volume, a mixer group, the sheet tags that play it, a length in seconds and the synth notes
 * that make it. Five builders return the interface, spell, tower, unit and ammunition lists, and
 * Effects joins them in that order. Small helpers append notes: bells as decaying partials, clicks
 * placed by a fixed-seed generator, and echoes of the notes already present. Effects that need a
 * helper are built first as named locals and then placed in the returned list.
 */
#include "tools/sounds/Effects.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace sounds {
namespace {

using synth::Filter;
using synth::Note;
using synth::Semitone;
using synth::Wave;

// The mixer groups of the sheet.
constexpr int kInterface = 0;
constexpr int kBattle = 1;
constexpr int kUnits = 2;
constexpr int kSpells = 3;

// One tag per id, the id between prefix and suffix.
std::vector<std::string> Tags(const std::string& prefix, std::initializer_list<int> ids, const std::string& suffix) {
  std::vector<std::string> tags;
  // Tags("enemy", {1, 2}, "hit") gives "enemy1hit" and "enemy2hit". An empty id list gives no
  // tags, and so no sheet rows for that effect.
  for (const int id : ids) tags.push_back(prefix + std::to_string(id) + suffix);
  return tags;
}

// A struck bell: the partials of a real bell die away faster the higher
// they are.
void AddBell(std::vector<Note>& notes, float start, float hz, float seconds, float amplitude, std::size_t partials) {
  // The second and third partials sit 2.76 and 5.4 times above the struck pitch, and `partials`
  // keeps only the first that many of these three.
  constexpr std::array<float, 3> kPartials = {1.0f, 2.76f, 5.4f};
  for (std::size_t i = 0; i < partials && i < kPartials.size(); ++i) {
    const float partialHz = hz * kPartials[i];
    // Partial i decays (i + 1) times faster and plays at 1/(i + 1) of the amplitude. For example,
    // the upgrade chime's first bell at C5 (523.25 Hz, 0.4 s) gives a 523.25 Hz note with decay 10
    // at 0.3, and a 1444 Hz note with decay 20 at 0.15.
    const float decay = 4.0f / seconds * static_cast<float>(i + 1);
    notes.push_back({start, seconds, partialHz, partialHz, amplitude / static_cast<float>(i + 1), Wave::kSine, decay});
  }
}

// Short high clicks scattered over a stretch, the same every build.
void AddClicks(std::vector<Note>& notes, float from, float to, int count, float amplitude) {
  // The seed is fixed, so every call restarts the same sequence. Two calls with the same range and
  // count place their clicks at the same times.
  std::uint32_t state = 0x9E3779B9u;
  for (int i = 0; i < count; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state divided by 2^24 give a fraction in [0, 1), so each click starts
    // in [from, to).
    const float at = from + (to - from) * static_cast<float>(state >> 8) / 16777216.0f;
    notes.push_back({.start = at,
                     .seconds = 0.004f,
                     .amplitude = amplitude,
                     .wave = Wave::kNoise,
                     .decay = 0,
                     .filter = Filter::kHighPass,
                     .cutoffHz = 2500});
  }
}

// Copies of the notes, each later and quieter than the one before.
void AddEcho(std::vector<Note>& notes, int repeats, float delay, float fade) {
  // Only the notes present at the call are copied. Echoes are never echoed again, and notes added
  // after the call get no echo.
  const std::vector<Note> dry = notes;
  float level = 1.0f;
  for (int repeat = 1; repeat <= repeats; ++repeat) {
    // The level compounds once per repeat. For sp_still (4 repeats, delay 0.18, fade 0.5), the
    // copies start at 0.18, 0.36, 0.54 and 0.72 s at 0.5, 0.25, 0.125 and 0.0625 of the original
    // loudness.
    level *= fade;
    for (Note note : dry) {
      note.start += delay * static_cast<float>(repeat);
      note.amplitude *= level;
      notes.push_back(note);
    }
  }
}

// A noise note, given no pitch, whose colour comes only from the filter and its cutoff.
Note NoiseBurst(float start, float seconds, float amplitude, float decay, Filter filter, float cutoffHz) {
  return {.start = start,
          .seconds = seconds,
          .amplitude = amplitude,
          .wave = Wave::kNoise,
          .decay = decay,
          .filter = filter,
          .cutoffHz = cutoffHz};
}

std::vector<Effect> InterfaceEffects() {
  // C5, E5 and G5.
  Effect upgrade{"upgrade_chime", 0.8f, kInterface, {"upgradeTower"}, 0.4f, {}};
  // Steps 3, 7 and 10 above A4 are C5, E5 and G5. Each bell lasts 0.4 − start, so all three stop
  // together at the effect's 0.4 s length.
  for (const auto& [start, step] : {std::pair{0.0f, 3}, std::pair{0.1f, 7}, std::pair{0.2f, 10}})
    AddBell(upgrade.notes, start, Semitone(step), 0.4f - start, 0.3f, 2);
  // C4, E4, G4 and C5, each held to the end.
  Effect win{"win_fanfare", 1.0f, kInterface, {"winSound"}, 2.0f, {}};
  // Steps −9, −5, −2 and 3 are C4, E4, G4 and C5. Each note lasts 2.0 − start, so all end at the
  // effect's 2.0 s.
  for (const auto& [start, step] :
       {std::pair{0.0f, -9}, std::pair{0.3f, -5}, std::pair{0.6f, -2}, std::pair{0.9f, 3}}) {
    win.notes.push_back({.start = start,
                         .seconds = 2.0f - start,
                         .startHz = Semitone(step),
                         .endHz = Semitone(step),
                         .amplitude = 0.22f,
                         .wave = Wave::kSaw,
                         .decay = 1.5f,
                         .filter = Filter::kLowPass,
                         .cutoffHz = 1400});
  }
  // Fifteen semitones above A4 is C6. Starting at 0.9 s for 1.1 s, the bell also ends at 2.0 s.
  AddBell(win.notes, 0.9f, Semitone(15), 1.1f, 0.25f, 3);
  // A3 falling to F#3, an organ of a square and a sine behind a curtain.
  Effect lose{"lose_drone", 1.0f, kInterface, {"loseSound"}, 2.0f, {}};
  // Step −12 is A3 at 220 Hz and −15 is F#3. A square and a sine at the same pitch sound together
  // for each second.
  for (const auto& [start, step] : {std::pair{0.0f, -12}, std::pair{1.0f, -15}}) {
    for (const Wave wave : {Wave::kSquare, Wave::kSine}) {
      lose.notes.push_back({.start = start,
                            .seconds = 1.0f,
                            .startHz = Semitone(step),
                            .endHz = Semitone(step),
                            .amplitude = 0.3f,
                            .wave = wave,
                            .decay = 0.8f,
                            .filter = Filter::kLowPass,
                            .cutoffHz = 600,
                            .swell = 0.08f});
    }
  }
  // The order of this list is the order of the files and sheet rows. The teleport effect sits in
  // the battle group although it is listed with the interface effects.
  return {
      {"ui_click", 0.7f, kInterface, {"simple"}, 0.04f, {{0.0f, 0.03f, 1200, 1200, 0.35f, Wave::kSquare, 90}}},
      // Two low dull knocks, the second lower: heard as "no" beside the
      // click's bright tick.
      {"refuse_knock",
       0.7f,
       kInterface,
       {"refused"},
       0.22f,
       {{0.0f, 0.08f, 220, 200, 0.4f, Wave::kSquare, 25, Filter::kLowPass, 900},
        {0.11f, 0.1f, 165, 150, 0.4f, Wave::kSquare, 25, Filter::kLowPass, 900}}},
      {"ring_open",
       0.6f,
       kInterface,
       {"context_in"},
       0.13f,
       {{0.0f, 0.06f, 660, 660, 0.4f, Wave::kSine, 10}, {0.06f, 0.06f, 990, 990, 0.4f, Wave::kSine, 10}}},
      {"ring_close",
       0.6f,
       kInterface,
       {"context_out"},
       0.13f,
       {{0.0f, 0.06f, 990, 990, 0.4f, Wave::kSine, 10}, {0.06f, 0.06f, 660, 660, 0.4f, Wave::kSine, 10}}},
      {"lamp_light",
       0.8f,
       kInterface,
       {"buySpot"},
       0.32f,
       {NoiseBurst(0.0f, 0.008f, 0.5f, 0, Filter::kHighPass, 3000),
        {.start = 0.01f,
         .seconds = 0.3f,
         .startHz = 440,
         .endHz = 440,
         .amplitude = 0.4f,
         .wave = Wave::kTriangle,
         .decay = 6,
         .filter = Filter::kLowPass,
         .cutoffHz = 1200,
         .swell = 0.1f}}},
      {"build_thud",
       0.8f,
       kInterface,
       {"buildTower"},
       0.13f,
       {{0.0f, 0.12f, 80, 50, 0.8f, Wave::kSine, 12}, NoiseBurst(0.0f, 0.006f, 0.4f, 0, Filter::kNone, 0)}},
      {"coins_drop",
       0.8f,
       kInterface,
       {"sellTower"},
       0.28f,
       {{0.0f, 0.12f, 3100, 3100, 0.3f, Wave::kSine, 30},
        {0.07f, 0.12f, 2600, 2600, 0.3f, Wave::kSine, 30},
        {0.14f, 0.12f, 2200, 2200, 0.3f, Wave::kSine, 30}}},
      upgrade,
      win,
      lose,
      {"teleport_whoosh",
       0.8f,
       kBattle,
       {"teleportEnemy"},
       0.42f,
       {{.start = 0.0f,
         .seconds = 0.4f,
         .amplitude = 0.6f,
         .wave = Wave::kNoise,
         .decay = 2,
         .filter = Filter::kBandPass,
         .cutoffHz = 300,
         .cutoffEndHz = 3000,
         .swell = 0.2f},
        {.start = 0.1f,
         .seconds = 0.3f,
         .startHz = 2000,
         .endHz = 3000,
         .amplitude = 0.08f,
         .decay = 3,
         .tremoloHz = 25}}},
  };
}

std::vector<Effect> SpellEffects() {
  Effect ember{"sp_ember",
               0.9f,
               kSpells,
               {"spell1"},
               1.0f,
               {{.start = 0.0f,
                 .seconds = 1.0f,
                 .amplitude = 2.0f,
                 .wave = Wave::kNoise,
                 .decay = 1.5f,
                 .filter = Filter::kLowPass,
                 .cutoffHz = 150,
                 .swell = 0.1f}}};
  // Forty clicks fall in the first 0.95 s of the one-second low rumble.
  AddClicks(ember.notes, 0.0f, 0.95f, 40, 0.7f);
  Effect still{"sp_still", 0.9f, kSpells, {"spell2"}, 1.0f, {{0.0f, 0.2f, 300, 150, 0.6f, Wave::kSine, 8}}};
  // The 0.2 s fall is followed by four echoes, the last ending at 0.92 s, inside the effect's 1.0
  // s.
  AddEcho(still.notes, 4, 0.18f, 0.5f);
  Effect hearth{"sp_hearth",
                0.9f,
                kSpells,
                {"spell4"},
                0.9f,
                {{.start = 0.0f,
                  .seconds = 0.35f,
                  .amplitude = 0.9f,
                  .wave = Wave::kNoise,
                  .decay = 4,
                  .filter = Filter::kLowPass,
                  .cutoffHz = 150,
                  .cutoffEndHz = 400,
                  .swell = 0.2f}}};
  // The bell starts where the 0.35 s noise swell ends and lasts 0.55 s, filling the effect's 0.9
  // s. Its partials are 1800, 4968 and 9720 Hz.
  AddBell(hearth.notes, 0.35f, 1800, 0.55f, 0.35f, 3);
  return {
      {"sp_flare",
       0.9f,
       kSpells,
       {"spell0"},
       0.25f,
       {NoiseBurst(0.0f, 0.25f, 0.45f, 14, Filter::kHighPass, 2000),
        {0.0f, 0.25f, 2000, 2000, 0.35f, Wave::kSine, 10}}},
      ember,
      still,
      {"sp_mist",
       0.9f,
       kSpells,
       {"spell3"},
       1.2f,
       {{.start = 0.0f,
         .seconds = 1.2f,
         .amplitude = 0.9f,
         .wave = Wave::kNoise,
         .decay = 2,
         .filter = Filter::kLowPass,
         .cutoffHz = 1800,
         .swell = 0.5f}}},
      hearth,
  };
}

std::vector<Effect> TowerEffects() {
  Effect spark{"shot_spark", 0.5f,
               kBattle,      Tags("tower", {10100}, "shot"),
               0.08f,        {{0.0f, 0.08f, 440, 440, 0.6f, Wave::kPluck, 20}}};
  // Six clicks fall within the first 0.07 s of the 0.08 s pluck.
  AddClicks(spark.notes, 0.0f, 0.07f, 6, 0.3f);
  Effect bell{"shot_bell", 0.5f, kBattle, Tags("tower", {20100}, "shot"), 1.2f, {}};
  // A 300 Hz bell of three partials lasting the effect's full 1.2 s.
  AddBell(bell.notes, 0.0f, 300, 1.2f, 0.5f, 3);
  return {
      {"shot_wick",
       0.5f,
       kBattle,
       Tags("tower", {10000, 10001, 10002}, "shot"),
       0.15f,
       {{0.0f, 0.15f, 220, 220, 0.7f, Wave::kPluck, 10}}},
      spark,
      {"shot_beam",
       0.5f,
       kBattle,
       Tags("tower", {10200}, "shot"),
       0.4f,
       {{.start = 0.0f, .seconds = 0.4f, .startHz = 880, .endHz = 880, .amplitude = 0.3f, .decay = 2, .swell = 0.05f},
        {.start = 0.0f,
         .seconds = 0.4f,
         .startHz = 1320,
         .endHz = 1320,
         .amplitude = 0.2f,
         .decay = 2,
         .swell = 0.05f}}},
      {"shot_cannon",
       0.5f,
       kBattle,
       Tags("tower", {20000, 20001, 20002, 20200}, "shot"),
       0.2f,
       {NoiseBurst(0.0f, 0.2f, 0.7f, 18, Filter::kLowPass, 1200), {0.0f, 0.2f, 60, 60, 0.8f, Wave::kSine, 15}}},
      bell,
      {"shot_mortar",
       0.5f,
       kBattle,
       Tags("tower", {30000, 30001, 30002, 30100, 30200}, "shot"),
       0.2f,
       {{0.0f, 0.2f, 120, 60, 0.8f, Wave::kSine, 10}, NoiseBurst(0.0f, 0.006f, 0.5f, 0, Filter::kNone, 0)}},
      {"coin_chime",
       0.5f,
       kBattle,
       Tags("tower", {40200}, "shot"),
       0.2f,
       {{0.0f, 0.12f, 2600, 2600, 0.35f, Wave::kSine, 30}, {0.07f, 0.12f, 3300, 3300, 0.35f, Wave::kSine, 30}}},
  };
}

std::vector<Effect> UnitEffects() {
  // Three enemy ids share this effect as "enemy13special", "enemy113special" and "enemy39special".
  Effect raise{"special_raise", 0.7f, kUnits, Tags("enemy", {13, 113, 39}, "special"), 0.8f, {}};
  // Two saw voices at the same gliding pitch are passed through band-passes at 500 and 900 Hz,
  // giving a voice-like vowel colour.
  for (const float formantHz : {500.0f, 900.0f}) {
    raise.notes.push_back({.start = 0.0f,
                           .seconds = 0.8f,
                           .startHz = 110,
                           .endHz = 104,
                           .amplitude = 0.25f,
                           .wave = Wave::kSaw,
                           .decay = 2,
                           .filter = Filter::kBandPass,
                           .cutoffHz = formantHz,
                           .swell = 0.25f,
                           .vibratoHz = 5,
                           .vibratoDepth = 0.02f});
  }
  Effect heal{"special_heal", 0.7f, kUnits, Tags("enemy", {6, 106}, "special"), 0.5f, {}};
  // Three sines 3 Hz apart each sweep up an octave. Their small spread makes them beat against
  // each other.
  for (const float hz : {437.0f, 440.0f, 443.0f}) {
    heal.notes.push_back({.start = 0.0f,
                          .seconds = 0.5f,
                          .startHz = hz,
                          .endHz = 2 * hz,
                          .amplitude = 0.2f,
                          .decay = 3,
                          .swell = 0.15f});
  }
  return {
      {"hit_small",
       0.3f,
       kUnits,
       Tags("enemy", {1, 2, 0, 11, 39, 3, 5, 7, 8}, "hit"),
       0.04f,
       {NoiseBurst(0.0f, 0.04f, 2.0f, 60, Filter::kLowPass, 800)}},
      {"hit_shell",
       0.3f,
       kUnits,
       Tags("enemy", {4, 6}, "hit"),
       0.1f,
       {NoiseBurst(0.0f, 0.005f, 0.6f, 0, Filter::kHighPass, 2000), {0.0f, 0.1f, 1500, 1500, 0.3f, Wave::kSine, 35}}},
      {"hit_big",
       0.3f,
       kUnits,
       Tags("enemy", {10, 12, 13, 14}, "hit"),
       0.09f,
       {{0.0f, 0.09f, 70, 55, 0.9f, Wave::kSine, 25}, NoiseBurst(0.0f, 0.03f, 0.3f, 60, Filter::kLowPass, 400)}},
      {"die_small",
       0.6f,
       kUnits,
       Tags("enemy", {1, 2, 0, 11, 39, 5, 7, 8, 101, 102, 105, 107, 108, 111}, "die"),
       0.1f,
       {{0.0f, 0.1f, 600, 200, 0.5f, Wave::kSine, 10}, NoiseBurst(0.09f, 0.006f, 0.3f, 0, Filter::kNone, 0)}},
      {"die_moth",
       0.6f,
       kUnits,
       Tags("enemy", {3, 103}, "die"),
       0.3f,
       {{.start = 0.0f,
         .seconds = 0.3f,
         .amplitude = 0.7f,
         .wave = Wave::kNoise,
         .decay = 6,
         .filter = Filter::kBandPass,
         .cutoffHz = 1200,
         .tremoloHz = 30}}},
      {"die_shell",
       0.6f,
       kUnits,
       Tags("enemy", {4, 6, 104, 106}, "die"),
       0.2f,
       {NoiseBurst(0.0f, 0.08f, 0.6f, 30, Filter::kNone, 0), {0.0f, 0.08f, 400, 250, 0.25f, Wave::kSquare, 20}}},
      {"die_big",
       0.6f,
       kUnits,
       Tags("enemy", {10, 12, 13, 14, 110, 112, 113, 114}, "die"),
       0.8f,
       {NoiseBurst(0.0f, 0.8f, 0.8f, 3, Filter::kLowPass, 300), {0.0f, 0.8f, 90, 45, 0.5f, Wave::kTriangle, 3}}},
      heal,
      {"special_rift",
       0.7f,
       kUnits,
       Tags("enemy", {12, 112}, "special"),
       0.6f,
       {{.start = 0.0f,
         .seconds = 0.6f,
         .startHz = 200,
         .endHz = 200,
         .amplitude = 0.5f,
         .decay = 2,
         .vibratoHz = 8,
         .vibratoDepth = 0.06f}}},
      raise,
  };
}

std::vector<Effect> ImpactEffects() {
  Effect mortar{"impact_mortar",
                0.6f,
                kBattle,
                Tags("ammo", {2003}, "hit"),
                0.45f,
                {NoiseBurst(0.0f, 0.45f, 0.9f, 7, Filter::kLowPass, 900), {0.0f, 0.3f, 55, 40, 0.8f, Wave::kSine, 8}}};
  AddClicks(mortar.notes, 0.08f, 0.42f, 14, 0.35f);
  return {
      {"impact_ember",
       0.6f,
       kBattle,
       Tags("ammo", {2001}, "hit"),
       0.06f,
       {NoiseBurst(0.0f, 0.06f, 0.6f, 40, Filter::kHighPass, 3000)}},
      {"impact_cinder",
       0.6f,
       kBattle,
       Tags("ammo", {2002}, "hit"),
       0.25f,
       {NoiseBurst(0.0f, 0.25f, 0.8f, 14, Filter::kLowPass, 1500), {0.0f, 0.15f, 80, 50, 0.6f, Wave::kSine, 15}}},
      mortar,
  };
}

}  // namespace

// Each builder is called once per call of Effects. Its list is moved onto the end, so the notes
// are not copied again.
std::vector<Effect> Effects() {
  std::vector<Effect> effects;
  for (auto part : {InterfaceEffects, SpellEffects, TowerEffects, UnitEffects, ImpactEffects}) {
    std::vector<Effect> more = part();
    effects.insert(effects.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return effects;
}

}  // namespace sounds
