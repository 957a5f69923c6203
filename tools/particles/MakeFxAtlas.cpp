// make_fx_atlas <source .ptc> <output folder>: checks a particle file with the
// engine's own reader, draws the frames of its atlases into PNG images named
// after them, and writes the file beside them with each frame's outline.

#include <png.h>
#include <tinyxml2.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/Particles/ParticleFile.h"
#include "tools/particles/FrameOutline.h"
#include "tools/particles/Sprites.h"

namespace {

// Libpng's simplified writer takes a row stride of zero to mean rows packed back to back at width
// times four bytes, which is how the atlas buffer is laid out. A zero result from the writer
// becomes false.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// IntAttribute returns zero for an attribute that is missing or unreadable, so such a frame gets a
// zero position or size.
AtlasFrame FrameOf(const tinyxml2::XMLElement& frame) {
  return {frame.IntAttribute("x"), frame.IntAttribute("y"), frame.IntAttribute("w"), frame.IntAttribute("h")};
}

// Once every frame is drawn, since a frame's outline also looks at the
// texels of its neighbours.
void WriteOutlines(tinyxml2::XMLElement& atlas, int width, int height, const std::vector<std::uint8_t>& rgba) {
  for (auto* frame = atlas.FirstChildElement("frame"); frame; frame = frame->NextSiblingElement("frame")) {
    std::string points;
    // A frame with no alpha anywhere gets an all-zero array, so its attribute holds sixteen zeros
    // rather than being empty.
    for (const float value : OutlineOfFrame(rgba.data(), width, height, FrameOf(*frame))) {
      char number[32];
      // Each value after the first gets a leading space. %g keeps values short: 31.75 stays 31.75
      // and 0 is written as 0.
      std::snprintf(number, sizeof number, "%s%g", points.empty() ? "" : " ", static_cast<double>(value));
      points += number;
    }
    // This replaces any outline attribute the source file already gave the frame.
    frame->SetAttribute("outline", points.c_str());
  }
}

bool DrawAtlas(tinyxml2::XMLElement& atlas, const std::filesystem::path& folder) {
  const int width = atlas.IntAttribute("width");
  const int height = atlas.IntAttribute("height");
  // The buffer starts fully transparent, so texels that no frame draws keep alpha 0 and count as
  // clear when outlines are measured.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
  for (const auto* frame = atlas.FirstChildElement("frame"); frame; frame = frame->NextSiblingElement("frame")) {
    const char* sprite = frame->Attribute("sprite");
    const AtlasFrame place = FrameOf(*frame);
    SpriteCanvas canvas(rgba.data(), width, place.x, place.y, place.w, place.h);
    // One missing or unknown sprite stops this atlas before its PNG is written. main then returns
    // before saving the particle file.
    if (!sprite || !canvas.Draw(sprite)) {
      std::fprintf(stderr, "frame '%s' (line %d) has no known sprite\n", frame->Attribute("name"), frame->GetLineNum());
      return false;
    }
  }
  WriteOutlines(atlas, width, height, rgba);
  const std::string path = (folder / (std::string(atlas.Attribute("image")) + ".png")).string();
  if (!WritePng(path, width, height, rgba)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fx_atlas <source .ptc> <output folder>\n");
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path folder = argv[2];
  std::ifstream in(source, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  // The atlases are only drawn for a file the game will accept.
  std::string error;
  if (!particles::File::Open(text.data(), text.size(), error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The same text is parsed again with tinyxml2 so the outline attributes can be added and the
  // whole document saved.
  tinyxml2::XMLDocument document;
  document.Parse(text.data(), text.size());
  std::error_code created;
  // With the error_code overload, a folder that cannot be created does not throw; the image or
  // file write that follows reports the failure instead.
  std::filesystem::create_directories(folder, created);
  for (auto* atlas = document.RootElement()->FirstChildElement("atlas"); atlas;
       atlas = atlas->NextSiblingElement("atlas")) {
    if (!DrawAtlas(*atlas, folder)) return 1;
  }
  // The rewritten particle file keeps the source's file name, placed in the output folder beside
  // the images.
  const std::string written = (folder / source.filename()).string();
  if (document.SaveFile(written.c_str()) != tinyxml2::XML_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", written.c_str());
    return 1;
  }
  return 0;
}
