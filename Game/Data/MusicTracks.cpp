/*
 * Builds the paths of the game's music: the menu track first, then ingame1 to ingame7 for episodes
 * 0 to 6.
 */
#include "Game/Data/MusicTracks.h"

#include <string>

#include "Core/Base/TextConversion.h"

namespace {

constexpr int kMusicEpisodes = 7;

}  // namespace

base::WString MusicTrackOf(int episodeIndex) {
  // For example, episode 3 gives ingame4.ogg, while episode 7 or -1 falls back to ingame1.ogg.
  const int track = episodeIndex >= 0 && episodeIndex < kMusicEpisodes ? episodeIndex + 1 : 1;
  return base::ToWide("kp/data/music/ingame" + std::to_string(track) + ".ogg", base::kEncodingUtf8);
}

std::vector<base::WString> MusicTracks() {
  std::vector<base::WString> tracks{kMenuMusic};
  for (int episode = 0; episode < kMusicEpisodes; ++episode) tracks.push_back(MusicTrackOf(episode));
  return tracks;
}
