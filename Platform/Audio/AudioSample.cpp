/*
 * Loads sounds into the mixer and hands out playback channels for them, each known by a handle in
 * the shared audio state. AudioSampleLoad decodes the whole sound at once into a chunk.
 * AudioSampleGetChannel reserves a mixer channel, up to the sample's own limit. AudioSampleFree
 * halts and forgets every channel of the sample before it frees the chunk. Mixer channels that
 * were given back are reused before the mixer is asked for more.
 */
#include "Platform/Audio/AudioSample.h"

#include <SDL.h>

#include <limits>
#include <vector>

#include "Platform/Audio/AudioState.h"
#include "Platform/Audio/SampleFormat.h"

namespace platform {
namespace {

using audio::GetState;
using audio::State;

// A mixer channel that was given back is reused first, the last one given back before the others.
// Otherwise the mixer grows by one: with 5 channels allocated and none spare, channel 5 is
// returned and 6 are allocated. Once the count can grow no further the result is -1.
int TakeMixerChannel() {
  State& state = GetState();
  if (!state.spareMixerChannels.empty()) {
    const int channel = state.spareMixerChannels.back();
    state.spareMixerChannels.pop_back();
    return channel;
  }
  if (state.mixerChannelCount == std::numeric_limits<int>::max()) return -1;
  const int channel = state.mixerChannelCount++;
  Mix_AllocateChannels(state.mixerChannelCount);
  return channel;
}

}  // namespace

AudioSample AudioSampleLoad(const void* data, std::size_t size, int maxChannels) {
  State& state = GetState();
  // A size beyond int is refused, since SDL_RWFromConstMem takes its size as an int.
  if (!state.open || size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      !IsPlayableSampleData(data, size)) {
    return 0;
  }
  SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!source) return 0;
  // The mixer does not close a source it was asked to when an Ogg Vorbis
  // load fails; the whole sound is decoded here, so the source is closed as
  // soon as the load returns, whatever it returned.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
  SDL_RWclose(source);
  if (!chunk) return 0;
  audio::Lock lock;
  const AudioSample sample = audio::NewHandle();
  state.samples[sample] = {chunk, maxChannels, 0};
  return sample;
}

void AudioSampleFree(AudioSample sample) {
  State& state = GetState();
  audio::Lock lock;
  const auto found = state.samples.find(sample);
  if (found == state.samples.end()) return;
  // The channels are gathered first, because Forget erases them from state.channels and that would
  // break the loop over it.
  std::vector<AudioChannel> channels;
  for (const auto& [channel, record] : state.channels) {
    if (record.sample == sample) channels.push_back(channel);
  }
  for (const AudioChannel channel : channels) {
    audio::Halt(channel, state.channels.at(channel));
    audio::Forget(channel);
  }
  Mix_FreeChunk(found->second.chunk);
  state.samples.erase(found);
}

AudioChannel AudioSampleGetChannel(AudioSample sample) {
  State& state = GetState();
  audio::Lock lock;
  const auto found = state.samples.find(sample);
  // A result of 0 means no channel: the sample is unknown, or it already uses maxChannels
  // channels.
  if (found == state.samples.end() || found->second.channels >= found->second.maxChannels) return 0;
  const int mixerChannel = TakeMixerChannel();
  if (mixerChannel < 0) return 0;
  // A reused mixer channel may still hold an earlier volume, so it starts at full, which matches
  // the new record's volume of 1.0.
  Mix_Volume(mixerChannel, MIX_MAX_VOLUME);
  ++found->second.channels;
  const AudioChannel channel = audio::NewHandle();
  state.channels[channel] = {sample, mixerChannel, nullptr, 1.0f, {}};
  return channel;
}

}  // namespace platform
