/*
 * Renders a list of notes into 16-bit mono PCM. Render sums every note into a double buffer of the
 * requested length, then clamps each sample to [−1, 1] and scales it to 16 bits. For each note,
 * AddNote makes a fresh Voice and filter. Every sample, it moves pitch and cutoff linearly from
 * start to end values, applies vibrato, and weights the result by amplitude and an envelope. Each
 * Voice owns a Noise that starts from the same seed, so every noise note replays the same sequence
 * and output repeats exactly.
 */
#include "tools/sounds/Synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace synth {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kAttackSeconds = 0.004;
// A plucked string loses this much of each round trip, beyond the averaging.
constexpr double kStringLoss = 0.996;
// Low- and high-pass filters stay flat; the band-pass rings to be heard.
constexpr double kFlatDamping = 1.414;
constexpr double kRingingDamping = 0.35;

// A fixed generator keeps every build's data the same.
class Noise {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 fall in [0, 2), so the result lies in [−1, 1).
    return static_cast<double>(state_ >> 8) / 8388608.0 - 1.0;
  }

 private:
  std::uint32_t state_ = 0x2545F491u;
};

// A state-variable filter; its cutoff may move every sample.
class StateVariableFilter {
 public:
  StateVariableFilter(Filter kind, int frequency) : kind_(kind), frequency_(frequency) {}

  double Apply(double in, double cutoffHz) {
    if (kind_ == Filter::kNone) return in;
    // The filter stays stable well below a sixth of the sample rate.
    const double hz = std::clamp(cutoffHz, 20.0, frequency_ / 6.0);
    // The filter's tuning coefficient. For example, 1000 Hz at 44100 gives about 0.1424.
    const double f = 2.0 * std::sin(kPi * hz / frequency_);
    const double damping = kind_ == Filter::kBandPass ? kRingingDamping : kFlatDamping;
    // The order matters: low uses the previous band, high uses the new low, and band uses the new
    // high.
    low_ += f * band_;
    const double high = in - low_ - damping * band_;
    band_ += f * high;
    switch (kind_) {
      case Filter::kLowPass: return low_;
      case Filter::kHighPass: return high;
      default: return band_;
    }
  }

 private:
  Filter kind_;
  double frequency_;
  double low_ = 0.0;
  double band_ = 0.0;
};

// The sound source of one note and the state it keeps between samples.
class Voice {
 public:
  Voice(const Note& note, int frequency) : wave_(note.wave) {
    if (wave_ != Wave::kPluck) return;
    // The string holds one period in samples, with pitches under 1 Hz treated as 1. For example,
    // 220 Hz at 44100 gives 200.45, rounded to 200 samples, which sounds at 220.5 Hz. Pluck
    // ignores the per-sample hz, so a plucked note neither glides nor takes vibrato.
    const double period = frequency / std::max(1.0, static_cast<double>(note.startHz));
    string_.resize(static_cast<std::size_t>(std::max(2.0, std::round(period))));
    for (double& sample : string_) sample = noise_.Next();
  }

  double Next(double hz, int frequency) {
    // The cycle is read before the phase advances, so the first sample is at phase 0: a sine
    // starts at 0 and a square at +1.
    const double cycle = phase_ - std::floor(phase_);
    phase_ += hz / frequency;
    switch (wave_) {
      case Wave::kSine: return std::sin(kTwoPi * cycle);
      case Wave::kSquare: return cycle < 0.5 ? 1.0 : -1.0;
      // Rises from −1 at cycle 0 to +1 at 0.5, then falls back.
      case Wave::kTriangle: return cycle < 0.5 ? 4.0 * cycle - 1.0 : 3.0 - 4.0 * cycle;
      case Wave::kSaw: return 2.0 * cycle - 1.0;
      case Wave::kNoise: return noise_.Next();
      case Wave::kPluck: return Pluck();
    }
    return 0.0;
  }

 private:
  double Pluck() {
    const std::size_t next = (position_ + 1) % string_.size();
    const double out = string_[position_];
    // Averaging each sample with the next one on every pass, then scaling by kStringLoss, makes
    // the string's upper partials fade first.
    string_[position_] = 0.5 * (out + string_[next]) * kStringLoss;
    position_ = next;
    return out;
  }

  Wave wave_;
  double phase_ = 0.0;
  Noise noise_;
  std::vector<double> string_;
  std::size_t position_ = 0;
};

double Envelope(const Note& note, double t) {
  // The rise lasts the longer of 4 ms and swell, the last 4 ms ramp to silence, and exponential
  // decay starts only after swell. For example, with swell 0.1 the level at t = 0.05 is 0.5.
  const double attack = std::min(1.0, t / std::max(kAttackSeconds, static_cast<double>(note.swell)));
  const double release = std::min(1.0, (note.seconds - t) / kAttackSeconds);
  const double decay = std::exp(-note.decay * std::max(0.0, t - note.swell));
  // Tremolo swings between silence and full level, starting silent at t = 0.
  const double tremolo = note.tremoloHz > 0.0f ? 0.5 - 0.5 * std::cos(kTwoPi * note.tremoloHz * t) : 1.0;
  return attack * release * decay * tremolo;
}

void AddNote(const Note& note, int frequency, std::vector<double>& mix) {
  // A negative start is clamped to the buffer's first sample.
  const auto first = static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(note.start) * frequency)));
  const auto count = static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(note.seconds) * frequency)));
  Voice voice(note, frequency);
  StateVariableFilter filter(note.filter, frequency);
  // A cutoffEndHz of zero or less keeps the cutoff fixed.
  const double cutoffEnd = note.cutoffEndHz > 0.0f ? note.cutoffEndHz : note.cutoffHz;
  // A note running past the buffer's end is cut off there.
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / frequency;
    // Progress goes from 0 to (count − 1)/count, so endHz and the end cutoff are approached but
    // not quite reached.
    const double progress = static_cast<double>(i) / static_cast<double>(count);
    const double vibrato = 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoHz * t);
    const double hz = (note.startHz + (note.endHz - note.startHz) * progress) * vibrato;
    const double cutoff = note.cutoffHz + (cutoffEnd - note.cutoffHz) * progress;
    mix[first + i] += note.amplitude * Envelope(note, t) * filter.Apply(voice.Next(hz, frequency), cutoff);
  }
}

}  // namespace

Pcm Render(const std::vector<Note>& notes, float seconds, int frequency) {
  std::vector<double> mix(static_cast<std::size_t>(std::max(0.0, std::round(static_cast<double>(seconds) * frequency))),
                          0.0);
  for (const Note& note : notes) AddNote(note, frequency, mix);
  Pcm pcm;
  pcm.frequency = frequency;
  pcm.channels = 1;
  pcm.samples.reserve(mix.size());
  for (const double value : mix) {
    // Overlapping notes whose sum passes ±1 are clipped before scaling.
    pcm.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0)));
  }
  return pcm;
}

// Semitone(12) is 880 Hz and Semitone(−12) is 220 Hz.
float Semitone(int fromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f); }

}  // namespace synth
