#pragma once

#include <functional>
#include <memory>

#include "Core/Base/Stream.h"
#include "Core/Render/ImageData.h"

namespace render {

// A picture whose file is read for its size on Load and read again when
// its pixels are first needed: a sprite sheet that waits to be drawn holds
// none of its file's bytes meanwhile, and many never are drawn.
class ImageDataReread : public ImageData {
 public:
  using Reopen = std::function<std::unique_ptr<base::Stream>()>;

  // reopen gives the file again, or null once it is gone; name is the file's,
  // for the log line of a failure.
  ImageDataReread(int maxSide, base::WString name, Reopen reopen);
  ~ImageDataReread() override;

  QLResultEnum Load(base::Stream& stream, const base::WString& extension) override;
  // Fails when the file is gone, damaged, or no longer of the loaded size,
  // and logs which with the file's name: the texture it fills knows none.
  QLResultEnum Decode(const LevelRows& out, AlphaHitMask& mask) override;
  DecodeStep DecodePart(const LevelRows& out, AlphaHitMask& mask, std::uint64_t until) override;
  QLResultEnum DecodeLevel(int level, const LevelRows& out) override;

 private:
  DecodeStep Refuse(const char16_t* why) const;

  int maxSide_;
  base::WString name_;
  Reopen reopen_;
  base::WString extension_;
  // The file read again and its decoder, from the first part on.
  std::unique_ptr<base::Stream> stream_;
  std::unique_ptr<ImageData> decoder_;
};

}  // namespace render
