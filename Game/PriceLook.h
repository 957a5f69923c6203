#pragma once

#include "Core/Base/MathPoint4.h"
#include "Core/Sound/SoundTags.h"
#include "Game/Data/SoundTagNames.h"

// How every price the player is shown tells whether it can be paid, and how
// a purchase that cannot be paid answers: one colour and one sound wherever
// the player buys, so a refusal reads the same in the menus and in play.

inline constexpr math::Point4 kAffordablePrice{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr math::Point4 kTooDearPrice{0.94f, 0.44f, 0.44f, 1.0f};

inline void PlayRefusal() { w4::SoundTags::Instance()->Play(kRefusedSoundTag); }
