#pragma once

#include "Core/Base/Result.h"

namespace render {
class Render;
}
class KpMap;

namespace testing_support {

// The map's frame as the game window draws it, recorded into the command
// buffer; the scene is neither replayed nor presented. The first failure is
// returned.
QLResultEnum RecordMapFrame(render::Render& render, KpMap& map);

}  // namespace testing_support
