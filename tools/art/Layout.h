#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace art {

using Drawing = std::function<void(cairo_t*)>;

// One layer of a layout: a picture drawn into a cell whose top-left corner
// lies at (x, y) of the layout, later trimmed to its visible pixels, or a
// rectangle without pixels.
struct LayoutFrame {
  std::string name;  // the full entry path, "group/subgroup/frame"
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Drawing draw;  // none for a rectangle without pixels
  // The layer's rectangle is the whole cell, transparent margins included.
  bool wholeCell = false;
  // A layer folder names no picture for it at all, so the game makes no
  // image of it (it lays its own text there).
  bool pictureless = false;
  // The layout's own atlas when empty; else its atlas "<name>_<page>.png":
  // layers a screen never shows together lie on pages of their own, and the
  // screen makes only the textures of the pages it shows.
  std::string page;
  std::shared_ptr<cairo_surface_t> pixels;  // the drawn cell
  // The visible part of the cell after trimming, in cell pixels.
  int trimX = 0, trimY = 0, trimWidth = 0, trimHeight = 0;
};

// How a layout is stored: a layer folder ("layers.xml" and an atlas image
// holding the layers, one per page) or a layered PSD document "<path>.psd";
// the game opens both the same way.
enum class LayoutFile { Folder, Psd };

class Layout {
 public:
  explicit Layout(std::string path, LayoutFile file = LayoutFile::Folder) : path_(std::move(path)), file_(file) {}

  const std::string& Path() const { return path_; }

  // A width x height cell at (x, y) of the layout.
  void AddFrame(std::string name, int x, int y, int width, int height, Drawing draw);
  // A layer whose rectangle is its whole cell however much of it the picture
  // covers: buttons whose states must share one rectangle.
  void AddCell(std::string name, int x, int y, int width, int height, Drawing draw);
  // A rectangle without pixels: screens read text boxes and the places of
  // their own buttons from such layers.
  void AddBox(std::string name, int x, int y, int width, int height);
  // A rectangle without any picture, not even a transparent one: the game
  // finds no image for it and lays a text of its own there. A PSD document
  // keeps it as a transparent layer.
  void AddPicturelessBox(std::string name, int x, int y, int width, int height);
  // A one-pixel layer whose rectangle marks the point (x, y): the engine reads
  // pivots, muzzles and bases from such layers.
  void AddMarker(std::string name, int x, int y);
  // The frame of that name; null when the layout has none.
  const LayoutFrame* Find(const std::string& name) const;
  // Moves the named frames onto a page of their own.
  void PutOnPage(std::initializer_list<std::string_view> names, const std::string& page);

  std::vector<LayoutFrame>& Frames() { return frames_; }
  const std::vector<LayoutFrame>& Frames() const { return frames_; }

  // Draws one frame's cell; frames are independent, so any thread may draw any.
  static void Draw(LayoutFrame& frame);
  // After drawing: moves every frame of each top-level group that has a
  // "base_point" so that the point sits in the middle of the group's width,
  // as the engine's muzzle and beam arithmetic assumes.
  void CentreOnBase();
  // Writes the trimmed frames under root: a folder root/Path() with the
  // atlas "<name>.png" (and one for each page) and "layers.xml", or the
  // document root/Path().psd. A box shows a transparent part of the atlas,
  // or is a transparent layer.
  bool Write(const std::filesystem::path& root) const;
  // Writes the layer folders of several layouts whose layers lie on one
  // atlas, root/page (a ".png" path under root, or ".dds" for DXT5 blocks),
  // but for those put on pages of their own: the map sorts the sprites of
  // units, towers and effects by depth, and each change of texture between
  // two of them would end a batch of draws.
  static bool WriteSharingAtlas(std::span<const Layout* const> layouts, const std::string& page,
                                const std::filesystem::path& root);

 private:
  // False, saying which, when a layer draws nothing.
  bool Drawn() const;
  // Where the layout's own atlas lies under the data root.
  std::string OwnAtlas() const;
  bool WritePsd(const std::filesystem::path& root) const;

  std::string path_;
  LayoutFile file_;
  std::vector<LayoutFrame> frames_;
};

}  // namespace art
