#include "tools/art/Layout.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <numeric>
#include <span>

#include "tools/art/DdsFile.h"
#include "tools/art/PngFile.h"
#include "tools/art/PsdWriter/PsdWriter.h"
#include "tools/art/SurfaceFile.h"

namespace art {

namespace {

// Empty pixels between atlas regions, so that filtering never samples a
// neighbour.
constexpr int kPadding = 2;
// The transparent part of the atlas that boxes show, stretched over them.
constexpr int kBoxPatch = 4;

std::string TopGroup(const std::string& name) { return name.substr(0, name.find('/')); }

// The smallest rectangle holding every pixel that is not fully transparent.
void Trim(LayoutFrame& frame) {
  cairo_surface_t* surface = frame.pixels.get();
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int left = frame.width, top = frame.height, right = -1, bottom = -1;
  for (int y = 0; y < frame.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < frame.width; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return;
  frame.trimX = left;
  frame.trimY = top;
  frame.trimWidth = right - left + 1;
  frame.trimHeight = bottom - top + 1;
}

// A part of the atlas.
struct Region {
  int x = 0, y = 0, width = 0, height = 0;
};

// The regions in order on shelves of an atlas that wide; the atlas's height,
// a multiple of 4 rows.
int PlaceOnShelves(std::vector<Region>& regions, const std::vector<std::size_t>& order, int width) {
  int x = 0, y = 0, shelf = 0;
  for (std::size_t index : order) {
    Region& region = regions[index];
    if (region.width == 0) continue;
    if (x + region.width + kPadding > width) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    region.x = x;
    region.y = y;
    x += region.width + kPadding;
    shelf = std::max(shelf, region.height + kPadding);
  }
  return (y + shelf + 3) / 4 * 4;
}

// Places the regions on shelves, tallest first; regions of no size stay
// unplaced. Of the widths from the widest region to the power of two whose
// square holds them all with room to spare, the one that leaves the smallest
// atlas: the textures' memory is what their empty space costs. Sides stay
// within what every driver of the game takes.
void Pack(std::vector<Region>& regions, int& width, int& height) {
  constexpr int kMaxSide = 8192;
  constexpr int kWidthStep = 4;
  std::vector<std::size_t> order(regions.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return regions[a].height > regions[b].height; });
  double area = 0;
  int widest = 0;
  for (const Region& region : regions) {
    area += static_cast<double>(region.width + kPadding) * (region.height + kPadding);
    widest = std::max(widest, region.width + kPadding);
  }
  int widestCandidate = 64;
  while (widestCandidate < widest || static_cast<double>(widestCandidate) * widestCandidate < area * 1.2)
    widestCandidate *= 2;
  width = widestCandidate;
  height = PlaceOnShelves(regions, order, width);
  for (int candidate = (widest + kWidthStep - 1) / kWidthStep * kWidthStep; candidate < widestCandidate;
       candidate += kWidthStep) {
    const int candidateHeight = PlaceOnShelves(regions, order, candidate);
    if (candidateHeight > kMaxSide ||
        static_cast<double>(candidate) * candidateHeight >= static_cast<double>(width) * height)
      continue;
    width = candidate;
    height = candidateHeight;
  }
  PlaceOnShelves(regions, order, width);
}

// A PNG, or a DDS file of DXT5 blocks.
bool WriteAtlas(const std::vector<const LayoutFrame*>& frames, const std::vector<Region>& regions, int width,
                int height, const std::filesystem::path& path) {
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(atlas);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const LayoutFrame& frame = *frames[i];
    if (!frame.pixels) continue;
    cairo_set_source_surface(cr, frame.pixels.get(), regions[i].x - frame.trimX, regions[i].y - frame.trimY);
    cairo_rectangle(cr, regions[i].x, regions[i].y, frame.trimWidth, frame.trimHeight);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  const bool written = path.extension() == ".dds" ? WriteDxt5Dds(atlas, path) : WritePng(atlas, path);
  cairo_surface_destroy(atlas);
  return written;
}

// Where a frame lies: its region of an atlas, the atlas (a path under the
// data root) and the atlas's size.
struct Placement {
  Region region;
  std::filesystem::path atlas;
  int atlasWidth = 0, atlasHeight = 0;
};

// The layer list of one layout whose frames lie at the placements, written
// into its folder under root.
bool WriteLayerList(const Layout& layout, const Placement* placements, const std::filesystem::path& root) {
  const std::filesystem::path folder = root / layout.Path();
  // Texture rows count from the bottom of the atlas.
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* layers = document.NewElement("Layers");
  document.InsertEndChild(layers);
  const std::vector<LayoutFrame>& frames = layout.Frames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const LayoutFrame& frame = frames[i];
    const Placement& placement = placements[i];
    const Region& region = placement.region;
    const double width = placement.atlasWidth, height = placement.atlasHeight;
    tinyxml2::XMLElement* layer = layers->InsertNewChildElement("Layer");
    layer->SetAttribute("name", frame.name.c_str());
    layer->SetAttribute("x", frame.x + frame.trimX);
    layer->SetAttribute("y", frame.y + frame.trimY);
    layer->SetAttribute("width", frame.trimWidth);
    layer->SetAttribute("height", frame.trimHeight);
    if (frame.pictureless) continue;
    layer->SetAttribute("atlas", (root / placement.atlas).lexically_relative(folder).generic_string().c_str());
    layer->SetAttribute("tu1", region.x / width);
    layer->SetAttribute("tv1", 1.0 - (region.y + region.height) / height);
    layer->SetAttribute("tu2", (region.x + region.width) / width);
    layer->SetAttribute("tv2", 1.0 - region.y / height);
  }
  if (document.SaveFile((folder / "layers.xml").c_str()) != tinyxml2::XML_SUCCESS) {
    std::fprintf(stderr, "cannot write %s\n", (folder / "layers.xml").c_str());
    return false;
  }
  return true;
}

// Row `row` of a frame's trimmed part, 0xAARRGGBB words as Cairo keeps them.
std::span<const std::uint32_t> TrimmedRow(const LayoutFrame& frame, int row) {
  cairo_surface_t* surface = frame.pixels.get();
  const std::ptrdiff_t stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const auto* words = reinterpret_cast<const std::uint32_t*>(data + (frame.trimY + row) * stride);
  return {words + frame.trimX, static_cast<std::size_t>(frame.trimWidth)};
}

bool SamePixels(const LayoutFrame& a, const LayoutFrame& b) {
  if (a.trimWidth != b.trimWidth || a.trimHeight != b.trimHeight) return false;
  for (int row = 0; row < a.trimHeight; ++row) {
    const std::span<const std::uint32_t> rowA = TrimmedRow(a, row), rowB = TrimmedRow(b, row);
    if (!std::equal(rowA.begin(), rowA.end(), rowB.begin())) return false;
  }
  return true;
}

// FNV-1a over the trimmed pixels and their size.
std::uint64_t PixelsHash(const LayoutFrame& frame) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((word >> shift) & 0xFF)) * 1099511628211ull;
  };
  mix(static_cast<std::uint32_t>(frame.trimWidth));
  mix(static_cast<std::uint32_t>(frame.trimHeight));
  for (int row = 0; row < frame.trimHeight; ++row)
    for (std::uint32_t pixel : TrimmedRow(frame, row)) mix(pixel);
  return hash;
}

// For each frame, the earlier frame with the same pixels, or the frame
// itself: the steps of a walk or a spell that come round again in its cycle,
// a tower's idle and firing frames that hold still. Such frames share one
// region of the atlas: its size is what its texture costs the game all the
// while it plays (the sprite atlas 7 % smaller).
std::vector<std::size_t> FirstWithSamePixels(const std::vector<const LayoutFrame*>& frames) {
  std::vector<std::size_t> first(frames.size());
  std::multimap<std::uint64_t, std::size_t> seen;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    first[i] = i;
    if (!frames[i]->pixels) continue;
    const std::uint64_t hash = PixelsHash(*frames[i]);
    const auto [from, to] = seen.equal_range(hash);
    const auto same =
        std::find_if(from, to, [&](const auto& entry) { return SamePixels(*frames[entry.second], *frames[i]); });
    if (same != to) {
      first[i] = same->second;
      continue;
    }
    seen.emplace(hash, i);
  }
  return first;
}

// Packs the frames onto the atlas root/page and writes it; each frame's
// placement goes to its index in `on`. Every box of them shares one
// transparent patch: a screen that makes an image of each layer of a group
// gets an empty image for a box rather than a missing one.
bool WritePage(const std::vector<const LayoutFrame*>& frames, std::span<const std::size_t> on,
               const std::filesystem::path& root, const std::filesystem::path& page,
               std::vector<Placement>& placements) {
  std::vector<const LayoutFrame*> pageFrames;
  for (std::size_t index : on) pageFrames.push_back(frames[index]);
  const std::vector<std::size_t> placedAs = FirstWithSamePixels(pageFrames);
  std::vector<Region> regions;
  bool boxes = false;
  for (std::size_t i = 0; i < pageFrames.size(); ++i) {
    const LayoutFrame& frame = *pageFrames[i];
    const bool placed = frame.pixels && placedAs[i] == i;
    regions.push_back(placed ? Region{0, 0, frame.trimWidth, frame.trimHeight} : Region{});
    boxes |= !frame.pixels;
  }
  regions.push_back(boxes ? Region{0, 0, kBoxPatch, kBoxPatch} : Region{});
  int width = 0, height = 0;
  Pack(regions, width, height);
  for (std::size_t i = 0; i < pageFrames.size(); ++i) regions[i] = regions[placedAs[i]];
  std::error_code error;
  std::filesystem::create_directories((root / page).parent_path(), error);
  if (!WriteAtlas(pageFrames, regions, width, height, root / page)) {
    std::fprintf(stderr, "cannot write %s\n", (root / page).c_str());
    return false;
  }
  for (std::size_t i = 0; i < pageFrames.size(); ++i)
    placements[on[i]] = {pageFrames[i]->pixels ? regions[i] : regions.back(), page, width, height};
  return true;
}

// The atlas of a layout's page, under the data root.
std::string PageAtlas(const std::string& layoutPath, const std::string& page) {
  return layoutPath + "/" + std::filesystem::path(layoutPath).filename().string() + "_" + page + ".png";
}

// The layer folders of the layouts, every layer on the one atlas root/shared
// but for those on pages of their own.
bool WriteFolders(std::span<const Layout* const> layouts, const std::filesystem::path& root,
                  const std::filesystem::path& shared) {
  std::vector<const LayoutFrame*> frames;
  std::map<std::filesystem::path, std::vector<std::size_t>> pages;
  for (const Layout* layout : layouts) {
    for (const LayoutFrame& frame : layout->Frames()) {
      pages[frame.page.empty() ? shared : std::filesystem::path(PageAtlas(layout->Path(), frame.page))].push_back(
          frames.size());
      frames.push_back(&frame);
    }
  }
  std::vector<Placement> placements(frames.size());
  for (const auto& [page, on] : pages)
    if (!WritePage(frames, on, root, page, placements)) return false;
  std::size_t first = 0;
  for (const Layout* layout : layouts) {
    std::error_code error;
    std::filesystem::create_directories(root / layout->Path(), error);
    if (!WriteLayerList(*layout, placements.data() + first, root)) return false;
    first += layout->Frames().size();
  }
  return true;
}

// The trimmed part of a frame as 0xAARRGGBB words without the alpha
// premultiplied into the colour, as a document stores its layers.
std::vector<std::uint32_t> StraightPixels(const LayoutFrame& frame) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(frame.trimWidth) * frame.trimHeight);
  for (int row = 0; row < frame.trimHeight; ++row)
    for (const std::uint32_t pixel : TrimmedRow(frame, row)) pixels.push_back(StraightArgb(pixel));
  return pixels;
}

}  // namespace

void Layout::AddFrame(std::string name, int x, int y, int width, int height, Drawing draw) {
  LayoutFrame frame;
  frame.name = std::move(name);
  frame.x = x;
  frame.y = y;
  frame.width = width;
  frame.height = height;
  frame.draw = std::move(draw);
  frames_.push_back(std::move(frame));
}

void Layout::AddCell(std::string name, int x, int y, int width, int height, Drawing draw) {
  AddFrame(std::move(name), x, y, width, height, std::move(draw));
  frames_.back().wholeCell = true;
}

void Layout::AddBox(std::string name, int x, int y, int width, int height) {
  AddCell(std::move(name), x, y, width, height, nullptr);
}

void Layout::AddPicturelessBox(std::string name, int x, int y, int width, int height) {
  AddBox(std::move(name), x, y, width, height);
  frames_.back().pictureless = true;
}

void Layout::PutOnPage(std::initializer_list<std::string_view> names, const std::string& page) {
  for (LayoutFrame& frame : frames_)
    if (std::find(names.begin(), names.end(), frame.name) != names.end()) frame.page = page;
}

const LayoutFrame* Layout::Find(const std::string& name) const {
  const auto found = std::find_if(frames_.begin(), frames_.end(), [&](const LayoutFrame& f) { return f.name == name; });
  return found == frames_.end() ? nullptr : &*found;
}

void Layout::AddMarker(std::string name, int x, int y) {
  AddFrame(std::move(name), x, y, 1, 1, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  });
}

void Layout::Draw(LayoutFrame& frame) {
  if (frame.draw) {
    frame.pixels.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height),
                       cairo_surface_destroy);
    cairo_t* cr = cairo_create(frame.pixels.get());
    frame.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(frame.pixels.get());
    Trim(frame);
    // A picture that shows nothing keeps no rectangle, so that Write names it.
    if (frame.trimWidth == 0) return;
  }
  if (!frame.wholeCell) return;
  frame.trimX = frame.trimY = 0;
  frame.trimWidth = frame.width;
  frame.trimHeight = frame.height;
}

void Layout::CentreOnBase() {
  std::map<std::string, int> right;
  for (const LayoutFrame& frame : frames_) {
    int& edge = right.try_emplace(TopGroup(frame.name), 0).first->second;
    edge = std::max(edge, frame.x + frame.trimX + frame.trimWidth);
  }
  for (const auto& [group, edge] : right) {
    const std::string prefix = group + "/base_point/";
    const auto base = std::find_if(frames_.begin(), frames_.end(),
                                   [&](const LayoutFrame& f) { return f.name.rfind(prefix, 0) == 0; });
    if (base == frames_.end()) continue;
    const int shift = edge - 2 * (base->x + base->trimX);
    for (LayoutFrame& frame : frames_)
      if (TopGroup(frame.name) == group) frame.x += shift;
  }
}

bool Layout::Drawn() const {
  for (const LayoutFrame& frame : frames_) {
    if (frame.trimWidth > 0) continue;
    std::fprintf(stderr, "%s: the layer '%s' draws nothing\n", path_.c_str(), frame.name.c_str());
    return false;
  }
  return true;
}

std::string Layout::OwnAtlas() const { return path_ + "/" + std::filesystem::path(path_).filename().string() + ".png"; }

bool Layout::Write(const std::filesystem::path& root) const {
  if (!Drawn()) return false;
  // The game opens a folder before a document of the same name: the other
  // form, left by an earlier build, goes.
  std::error_code error;
  if (file_ == LayoutFile::Psd) {
    std::filesystem::remove_all(root / path_, error);
    return WritePsd(root);
  }
  std::filesystem::remove(root / (path_ + ".psd"), error);
  const Layout* self = this;
  return WriteFolders({&self, 1}, root, OwnAtlas());
}

bool Layout::WriteSharingAtlas(std::span<const Layout* const> layouts, const std::string& page,
                               const std::filesystem::path& root) {
  std::error_code error;
  for (const Layout* layout : layouts) {
    if (!layout->Drawn()) return false;
    // An earlier build may have left the layout's own atlas or a document.
    std::filesystem::remove(root / (layout->Path() + ".psd"), error);
    std::filesystem::remove(root / layout->OwnAtlas(), error);
  }
  // An earlier build may have written the shared atlas as the other kind of
  // file.
  std::filesystem::path earlier = root / page;
  earlier.replace_extension(earlier.extension() == ".dds" ? ".png" : ".dds");
  std::filesystem::remove(earlier, error);
  return WriteFolders(layouts, root, page);
}

bool Layout::WritePsd(const std::filesystem::path& root) const {
  const std::filesystem::path file = root / (path_ + ".psd");
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // The canvas is the design area; layers may reach beyond it.
  tools::PsdWriter writer(1024, 768);
  writer.SetCompositeCompression(1);
  std::string group;
  for (const LayoutFrame& frame : frames_) {
    const std::string top = frame.name.find('/') == std::string::npos ? std::string() : TopGroup(frame.name);
    if (top != group) {
      if (!group.empty()) writer.EndGroup(group);
      if (!top.empty()) writer.BeginGroup();
      group = top;
    }
    tools::PsdWriterLayer layer;
    layer.name = group.empty() ? frame.name : frame.name.substr(group.size() + 1);
    layer.left = frame.x + frame.trimX;
    layer.top = frame.y + frame.trimY;
    layer.width = frame.trimWidth;
    layer.height = frame.trimHeight;
    layer.compression = 2;
    // A box's layer is its rectangle, every pixel transparent.
    if (frame.pixels) layer.pixels = StraightPixels(frame);
    writer.AddLayer(std::move(layer));
  }
  if (!group.empty()) writer.EndGroup(group);
  const std::vector<std::uint8_t> bytes = writer.Write();
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace art
