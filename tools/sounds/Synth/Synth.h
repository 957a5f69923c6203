#pragma once

#include <vector>

#include "tools/sounds/Synth/Pcm.h"

namespace synth {

// kPluck is a plucked string (Karplus-Strong) tuned to the start pitch.
enum class Wave { kSine, kSquare, kTriangle, kNoise, kSaw, kPluck };
enum class Filter { kNone, kLowPass, kHighPass, kBandPass };

// One sound event: a pitch gliding from startHz to endHz, shaped by a short
// attack and a decay towards silence; decay 0 holds the amplitude flat. The
// fields after decay colour and move it; each is off at its default.
struct Note {
  float start = 0.0f;
  float seconds = 0.1f;
  float startHz = 440.0f;
  float endHz = 440.0f;
  float amplitude = 0.5f;
  Wave wave = Wave::kSine;
  float decay = 4.0f;
  Filter filter = Filter::kNone;
  float cutoffHz = 1000.0f;
  // Where the cutoff glides to over the note; 0 holds it.
  float cutoffEndHz = 0.0f;
  // Seconds of a slow swell before the decay starts.
  float swell = 0.0f;
  // Full-depth amplitude modulation.
  float tremoloHz = 0.0f;
  float vibratoHz = 0.0f;
  // The pitch swing of the vibrato, a fraction of the pitch.
  float vibratoDepth = 0.0f;
};

// Mono sound of that length with every note mixed in, clipped to 16 bits.
Pcm Render(const std::vector<Note>& notes, float seconds, int frequency = 44100);

// The pitch of a note counted in semitones from A4.
float Semitone(int fromA4);

}  // namespace synth
