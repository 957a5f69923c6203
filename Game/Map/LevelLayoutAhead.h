#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Base/WString.h"

namespace file {
class ImageContainer;
}
namespace render {
class Image;
}

// The pictures of one level's layout, read before the level is chosen in
// moments the player does not wait on: a layer at a time, and the atlas the
// layers of a layer folder share a band at a time (a layer of a layered
// document is read whole as it is made). The level's load makes its pictures
// of the same layers and finds them read: a picture is shared by every image
// made of its name while one is held.
class LevelLayoutAhead {
 public:
  explicit LevelLayoutAhead(base::WString levelPath);
  ~LevelLayoutAhead();

  const base::WString& levelPath() const { return levelPath_; }
  // Reads on until the clock reads until (platform::ReadCounter); 0 reads all
  // that is left. True once every picture is read or has shown that it
  // cannot be.
  bool readAhead(std::uint64_t until);

 private:
  void openLayout();

  base::WString levelPath_;
  bool opened_ = false;
  std::unique_ptr<file::ImageContainer> layout_;
  std::vector<base::WString> layers_;
  std::size_t next_ = 0;
  std::vector<std::unique_ptr<render::Image>> pictures_;
};
