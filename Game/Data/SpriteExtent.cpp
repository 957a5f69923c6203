/*
 * Measures a sprite as the furthest right and bottom frame edges over its groups in kSpriteGroups,
 * starting from 0 so a sprite with no frames measures 0 by 0.
 */
#include "Game/Data/SpriteExtent.h"

#include <algorithm>

#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/SpriteDef.h"

SpriteExtent GetSpriteExtent(const SpriteDef& sprite) {
  SpriteExtent extent;
  for (const std::string_view name : kSpriteGroups) {
    // findGroup adds nothing; frames at x 10 with width 30 and at x 0 with width 35 give a width
    // of 40.
    const SpriteDef::FrameList* frames = sprite.findGroup(std::string(name));
    if (!frames) continue;
    for (const KpFrameEntry* frame : *frames) {
      extent.width = std::max(extent.width, frame->x + frame->width);
      extent.height = std::max(extent.height, frame->y + frame->height);
    }
  }
  return extent;
}
