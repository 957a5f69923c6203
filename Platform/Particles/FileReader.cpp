/*
 * Parses an XML particles document into a File of atlases, a tree of folders and emitter
 * definitions, and checks every attribute against a range. Read takes the root's seed and then
 * every atlas, whose frames go by name into frames_. Only after that does it walk the folders and
 * emitters, so a particle kind can name a frame of any atlas, wherever that atlas sits. A missing
 * attribute keeps the default already in place. The first failure stops the read and leaves its
 * message, with the element's line, in error_.
 */
#include "Platform/Particles/FileReader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Particles/OutlineTriangles.h"
#include "Platform/Particles/Random.h"

namespace particles {

namespace {

using tinyxml2::XMLElement;

// Bounds on the counts, depths and ranges one file may give, so that what a read builds stays
// bounded.
constexpr int kMaxFolderDepth = 16;
constexpr std::size_t kMaxItems = 4096;  // emitters and folders of a file
constexpr std::size_t kMaxAtlases = 16;
constexpr std::size_t kMaxFrames = 1024;
constexpr std::size_t kMaxTypes = 8;       // per emitter
constexpr std::size_t kMaxKeys = 16;       // per curve
constexpr std::uint32_t kMaxLimit = 4000;  // live particles of one type
constexpr std::uint32_t kMaxAtlasSide = 8192;
constexpr float kMaxSeconds = 60.0f;
constexpr float kMaxDistance = 100000.0f;

// Mixes each byte of the name into the hash by xor, then multiply, so equal names give equal
// hashes.
std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t hash = 2166136261U;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
  return hash;
}

// Shape names match exactly, case included; an unknown one leaves shape as it was and returns
// false.
bool ReadShape(const char* text, EmissionShape& shape) {
  static constexpr struct {
    const char* name;
    EmissionShape shape;
  } kShapes[] = {{"point", EmissionShape::kPoint},
                 {"circle", EmissionShape::kCircle},
                 {"ring", EmissionShape::kRing},
                 {"rect", EmissionShape::kRect},
                 {"line", EmissionShape::kLine}};
  for (const auto& known : kShapes) {
    if (std::strcmp(text, known.name) == 0) {
      shape = known.shape;
      return true;
    }
  }
  return false;
}

// "rrggbb" in hexadecimal.
bool ReadColour(const char* text, float rgb[3]) {
  // Takes two hex digits per channel, in either case, and scales each channel to [0, 1]: "ff8000"
  // gives 1, 128/255 and 0.
  if (std::strlen(text) != 6) return false;
  for (int c = 0; c < 3; ++c) {
    int value = 0;
    for (int d = 0; d < 2; ++d) {
      const char digit = text[2 * c + d];
      int nibble = 0;
      if (digit >= '0' && digit <= '9') {
        nibble = digit - '0';
      } else if (digit >= 'a' && digit <= 'f') {
        nibble = digit - 'a' + 10;
      } else if (digit >= 'A' && digit <= 'F') {
        nibble = digit - 'A' + 10;
      } else {
        return false;
      }
      value = value * 16 + nibble;
    }
    rgb[c] = static_cast<float>(value) / 255.0f;
  }
  return true;
}

// As seen, y down: every turn from one edge to the next goes clockwise or
// straight on, and all of them together go round once at most. Repeated
// points are allowed.
bool ConvexClockwise(const float* x, const float* y, int count) {
  constexpr double kPi = 3.14159265358979323846;
  // Sums the signed turn from each edge to the next edge of nonzero length. With y down a positive
  // cross product is a clockwise turn, so any negative one fails.
  double turned = 0.0;
  for (int i = 0; i < count; ++i) {
    // The edge that leaves point i and the next edge of any length after it.
    const double ax = static_cast<double>(x[(i + 1) % count]) - x[i];
    const double ay = static_cast<double>(y[(i + 1) % count]) - y[i];
    // Zero-length edges from repeated points are skipped, both as the starting edge and as the
    // next one.
    if (ax == 0.0 && ay == 0.0) continue;
    for (int k = 1; k < count; ++k) {
      const int from = (i + k) % count;
      const double bx = static_cast<double>(x[(from + 1) % count]) - x[from];
      const double by = static_cast<double>(y[(from + 1) % count]) - y[from];
      if (bx == 0.0 && by == 0.0) continue;
      const double cross = ax * by - ay * bx;
      if (cross < 0.0) return false;
      turned += std::atan2(cross, ax * bx + ay * by);
      break;
    }
  }
  // A convex outline turning clockwise once sums to 2π and one that winds twice sums to 4π; the
  // bound lies between them, with room for rounding.
  return turned < 2.5 * kPi;
}

}  // namespace

bool FileReader::Read(const char* data, std::size_t size) {
  tinyxml2::XMLDocument document;
  if (document.Parse(data, size) != tinyxml2::XML_SUCCESS) {
    error_ = std::string("not well-formed XML: ") + document.ErrorStr();
    return false;
  }
  const XMLElement* root = document.RootElement();
  if (!root || std::strcmp(root->Name(), "particles") != 0) {
    error_ = "the top element is not 'particles'";
    return false;
  }
  // The file's seed goes into every emitter's seed, so it must be read before ReadEmitter uses it.
  if (!Count(*root, "seed", UINT32_MAX, seed_)) return false;
  for (const XMLElement* atlas = root->FirstChildElement("atlas"); atlas; atlas = atlas->NextSiblingElement("atlas")) {
    if (!ReadAtlas(*atlas)) return false;
  }
  // Folder 0 is the root and holds the root element's own emitters and folders.
  file_.folders_.assign(1, File::Folder{});
  return ReadFolder(*root, 0, 0);
}

bool FileReader::ReadAtlas(const XMLElement& element) {
  if (file_.atlases_.size() >= kMaxAtlases) return Fail(element, "too many atlases");
  AtlasInfo atlas;
  const char* image = element.Attribute("image");
  if (!image || !*image) return Fail(element, "an atlas needs an 'image'");
  atlas.image = image;
  atlas.width = atlas.height = 0;
  // Each side is at most kMaxAtlasSide, so x + w below cannot overflow.
  if (!Count(element, "width", kMaxAtlasSide, atlas.width) || !Count(element, "height", kMaxAtlasSide, atlas.height)) {
    return false;
  }
  if (atlas.width == 0 || atlas.height == 0) return Fail(element, "an atlas needs a 'width' and a 'height'");
  const auto index = static_cast<std::uint32_t>(file_.atlases_.size());
  for (const XMLElement* frame = element.FirstChildElement("frame"); frame;
       frame = frame->NextSiblingElement("frame")) {
    // The frame limit counts the frames of all atlases together.
    if (frames_.size() >= kMaxFrames) return Fail(*frame, "too many frames");
    std::string name;
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
    // Each count is bounded by an atlas side, and the sum check below rejects a frame that reaches
    // past the edge.
    if (!Name(*frame, name) || !Count(*frame, "x", atlas.width, x) || !Count(*frame, "y", atlas.height, y) ||
        !Count(*frame, "w", atlas.width, w) || !Count(*frame, "h", atlas.height, h)) {
      return false;
    }
    if (w == 0 || h == 0 || x + w > atlas.width || y + h > atlas.height) {
      return Fail(*frame, "frame '" + name + "' does not lie inside its atlas");
    }
    const auto width = static_cast<float>(atlas.width);
    const auto height = static_cast<float>(atlas.height);
    // Pixel rectangles become texture fractions: in an atlas 256 wide, x 64 and w 32 give u0 0.25
    // and u1 0.375.
    Frame read{index,
               static_cast<float>(x) / width,
               static_cast<float>(y) / height,
               static_cast<float>(x + w) / width,
               static_cast<float>(y + h) / height,
               {}};
    if (!ReadOutline(*frame, static_cast<float>(w), static_cast<float>(h), read.outline)) return false;
    // A frame name used again replaces the earlier frame, even one from another atlas.
    frames_[name] = read;
  }
  file_.atlases_.push_back(atlas);
  return true;
}

// Eight points in the frame's pixels, from its top left; kept as fractions
// of its size.
bool FileReader::ReadOutline(const XMLElement& element, float width, float height, FrameOutline& outline) {
  const char* text = element.Attribute("outline");
  // Without the attribute the outline keeps its default, the whole frame.
  if (!text) return true;
  constexpr int kPoints = 8;
  float x[kPoints] = {};
  float y[kPoints] = {};
  const char* at = text;
  for (int i = 0; i < 2 * kPoints; ++i) {
    char* end = nullptr;
    // strtof skips the spaces before each number itself; x and y alternate, and each is bounded by
    // its own side.
    const float value = std::strtof(at, &end);
    const float side = i % 2 == 0 ? width : height;
    if (end == at || !std::isfinite(value) || value < 0.0f || value > side) {
      return Fail(element, "an 'outline' is eight points x y inside its frame");
    }
    // Each array written by its own subscript: through a conditional of the
    // two, GCC took the undefined-behaviour sanitiser's copy of i for a value
    // maybe used before it is set.
    if (i % 2 == 0)
      x[i / 2] = value;
    else
      y[i / 2] = value;
    at = end;
  }
  while (*at == ' ') ++at;
  // Only spaces may follow the sixteenth number.
  if (*at != '\0') return Fail(element, "an 'outline' is eight points x y inside its frame");
  if (!ConvexClockwise(x, y, kPoints)) return Fail(element, "an 'outline' goes clockwise once round a convex shape");
  for (int i = 0; i < kPoints; ++i) {
    // Points become fractions of the frame: x 8 in a frame 32 wide gives 0.25.
    outline.s[i] = x[i] / width;
    outline.t[i] = y[i] / height;
  }
  TriangulateOutline(outline);
  return true;
}

bool FileReader::ReadFolder(const XMLElement& element, std::size_t folder, int depth) {
  // Depth counts from 0 at the root, so at most 16 levels of folders below it are read.
  if (depth > kMaxFolderDepth) return Fail(element, "folders nest too deep");
  for (const XMLElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
    const bool isEmitter = std::strcmp(child->Name(), "emitter") == 0;
    // Other elements, atlases included, are skipped here.
    if (!isEmitter && std::strcmp(child->Name(), "folder") != 0) continue;
    // items_ counts across the whole file, not per folder.
    if (++items_ > kMaxItems) return Fail(*child, "too many emitters and folders");
    if (isEmitter) {
      if (!ReadEmitter(*child, folder)) return false;
      continue;
    }
    std::string name;
    if (!Name(*child, name)) return false;
    if (name == "..") return Fail(*child, "'..' cannot name a folder");
    // A folder named twice in one parent is one folder.
    std::size_t index = file_.folders_.size();
    // Looks only among this parent's folders, so one name in two parents makes two folders; a
    // repeat within one parent reads its children into the first.
    for (const File::Item& item : file_.folders_[folder].items) {
      if (!item.isEmitter && item.name == name) index = item.index;
    }
    // A new folder takes the next index and is recorded in the parent's items before its children
    // are read.
    if (index == file_.folders_.size()) {
      file_.folders_.push_back(File::Folder{name, folder, {}, 0});
      file_.folders_[folder].items.push_back(File::Item{name, false, index});
    }
    if (!ReadFolder(*child, index, depth + 1)) return false;
  }
  return true;
}

bool FileReader::ReadEmitter(const XMLElement& element, std::size_t folder) {
  auto def = std::make_shared<EmitterDef>();
  if (!Name(element, def->name)) return false;
  // Missing attributes keep EmitterDef's defaults; duration is at least 0.01 s, which keeps the
  // Emitter's fmod of time by duration away from zero.
  if (!Number(element, "duration", 0.01f, kMaxSeconds, def->duration) ||
      !Number(element, "warmup", 0.0f, kMaxSeconds, def->warmup) || !Number(element, "step", 0.001f, 1.0f, def->step) ||
      !Number(element, "width", 0.0f, kMaxDistance, def->width) ||
      !Number(element, "height", 0.0f, kMaxDistance, def->height)) {
    return false;
  }
  std::uint32_t loop = 0;
  // Loop takes 0, 1 or 2, the modes the Emitter knows.
  if (!Count(element, "loop", 2, loop)) return false;
  def->loopMode = static_cast<std::int32_t>(loop);
  if (const char* shape = element.Attribute("shape"); shape && !ReadShape(shape, def->shape)) {
    return Fail(element, std::string("unknown shape '") + shape + "'");
  }
  // The seed depends only on the file's seed and the emitter's name, so it stays the same when
  // other emitters are added or moved; two emitters with one name share it.
  def->seed = Random::Hash(seed_ ^ NameSeed(def->name));
  for (const XMLElement* type = element.FirstChildElement("particle"); type;
       type = type->NextSiblingElement("particle")) {
    if (def->types.size() >= kMaxTypes) return Fail(*type, "too many particle kinds");
    // The kind is appended before it is read; if the read fails, the whole file read fails anyway.
    if (!ReadType(*type, def->types.emplace_back())) return false;
  }
  // The item's index is the emitter's place in emitters_, taken before the push.
  file_.folders_[folder].items.push_back(File::Item{def->name, true, file_.emitters_.size()});
  file_.emitters_.push_back(std::move(def));
  return true;
}

bool FileReader::ReadType(const XMLElement& element, ParticleTypeDef& type) {
  const char* frameName = element.Attribute("frame");
  // An absent frame name and an unknown one both fail.
  const auto frame = frameName ? frames_.find(frameName) : frames_.end();
  if (frame == frames_.end()) return Fail(element, "a particle needs the 'frame' of an atlas");
  type.atlas = frame->second.atlas;
  type.u0 = frame->second.u0;
  type.v0 = frame->second.v0;
  type.u1 = frame->second.u1;
  type.v1 = frame->second.v1;
  type.outline = frame->second.outline;
  // A kind without 'limit' keeps 200 live particles rather than the definition's 0.
  type.limit = 200;
  // -1 marks size_end as absent: its range starts at 0, so a value that was read is never
  // negative, and an absent one takes the value of size.
  type.sizeEnd = -1.0f;
  // The chain stops at the first attribute that fails, leaving that failure in error_.
  const bool read = Flag(element, "intense", type.intense) && Number(element, "rate", 0.0f, 10000.0f, type.rate) &&
                    Count(element, "burst", kMaxLimit, type.burst) && Count(element, "limit", kMaxLimit, type.limit) &&
                    Number(element, "life", 0.01f, kMaxSeconds, type.life) &&
                    Number(element, "life_var", 0.0f, kMaxSeconds, type.lifeVariation) &&
                    Number(element, "speed", -kMaxDistance, kMaxDistance, type.speed) &&
                    Number(element, "speed_var", 0.0f, kMaxDistance, type.speedVariation) &&
                    Number(element, "direction", -3600.0f, 3600.0f, type.direction) &&
                    Number(element, "spread", 0.0f, 360.0f, type.spread) &&
                    Number(element, "gravity_x", -kMaxDistance, kMaxDistance, type.gravityX) &&
                    Number(element, "gravity_y", -kMaxDistance, kMaxDistance, type.gravityY) &&
                    Number(element, "size", 0.0f, 4096.0f, type.size) &&
                    Number(element, "size_end", 0.0f, 4096.0f, type.sizeEnd) &&
                    Number(element, "size_var", 0.0f, 4096.0f, type.sizeVariation) &&
                    Number(element, "spin", -36000.0f, 36000.0f, type.spin) &&
                    Number(element, "spin_var", 0.0f, 36000.0f, type.spinVariation) &&
                    Flag(element, "random_angle", type.randomAngle) && Flag(element, "align", type.alignToMotion) &&
                    ReadCurve(element, "color", true, type.colour) && ReadCurve(element, "alpha", false, type.alpha);
  if (type.sizeEnd < 0.0f) type.sizeEnd = type.size;
  return read;
}

bool FileReader::ReadCurve(const XMLElement& element, const char* keyName, bool colour, Curve& curve) {
  for (const XMLElement* key = element.FirstChildElement(keyName); key; key = key->NextSiblingElement(keyName)) {
    // At most 16 keys; each 'at' lies in [0, 1] and may equal the previous one, which the
    // Emitter's Evaluate takes as a step.
    if (curve.size() >= kMaxKeys) return Fail(*key, "too many keys");
    CurveKey& added = curve.emplace_back();
    if (!Number(*key, "at", 0.0f, 1.0f, added.at)) return false;
    if (curve.size() > 1 && added.at < curve[curve.size() - 2].at) {
      return Fail(*key, "keys must come in the order of their 'at'");
    }
    if (colour) {
      const char* rgb = key->Attribute("rgb");
      if (!rgb || !ReadColour(rgb, added.value)) return Fail(*key, "a colour key needs an 'rgb' of six hex digits");
    } else {
      // An alpha key without 'value' is fully opaque.
      added.value[0] = 1.0f;
      if (!Number(*key, "value", 0.0f, 1.0f, added.value[0])) return false;
    }
  }
  return true;
}

bool FileReader::Number(const XMLElement& element, const char* name, float low, float high, float& value) {
  const char* text = element.Attribute(name);
  // An absent attribute succeeds and leaves value as it was; Count and Flag do the same.
  if (!text) return true;
  float read = 0.0f;
  // Non-finite values are refused as well as out-of-range ones; the message prints the range as
  // std::to_string prints floats, for example "0.010000".
  if (!tinyxml2::XMLUtil::ToFloat(text, &read) || !std::isfinite(read) || read < low || read > high) {
    return Fail(element, std::string("'") + name + "' must be a number from " + std::to_string(low) + " to " +
                             std::to_string(high));
  }
  value = read;
  return true;
}

bool FileReader::Count(const XMLElement& element, const char* name, std::uint32_t high, std::uint32_t& value) {
  const char* text = element.Attribute(name);
  if (!text) return true;
  unsigned read = 0;
  if (!tinyxml2::XMLUtil::ToUnsigned(text, &read) || read > high) {
    return Fail(element, std::string("'") + name + "' must be a whole number up to " + std::to_string(high));
  }
  value = read;
  return true;
}

bool FileReader::Flag(const XMLElement& element, const char* name, bool& value) {
  const char* text = element.Attribute(name);
  if (!text) return true;
  if (!tinyxml2::XMLUtil::ToBool(text, &value)) return Fail(element, std::string("'") + name + "' must be 0 or 1");
  return true;
}

bool FileReader::Name(const XMLElement& element, std::string& value) {
  const char* text = element.Attribute("name");
  // An empty name fails just as a missing one does.
  if (!text || !*text) return Fail(element, "a 'name' is needed");
  value = text;
  return true;
}

bool FileReader::Fail(const XMLElement& element, const std::string& what) {
  error_ = "line " + std::to_string(element.GetLineNum()) + ", '" + element.Name() + "': " + what;
  return false;
}

}  // namespace particles
