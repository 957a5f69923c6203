#pragma once

#include "Core/Base/Bytes.h"
#include "Core/Base/WString.h"

namespace w4 {

// A sound the game plays, an effect or a track of music, read whole from the
// game's files: its name tried as written, then with ".ogg" and ".wav".
// Empty when the bytes can be played whole; otherwise why not, to follow the
// file's name in the log: "not found", "cannot be read whole" (a file
// too large for a sound is logged as such), "is cut short or damaged" (an Ogg stream whose pages do not run
// whole to its end), or "is not a WAV or Ogg Vorbis sound". A damaged sound
// is not played at all rather than played with a hole or cut off.
base::WString ReadSoundFile(const base::WString& name, base::Bytes& bytes);

}  // namespace w4
