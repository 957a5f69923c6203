/*
 * Paints still previews of chosen moments of the screens, to check layouts against sample texts,
 * and the unlock card's icons below them. Each Preview names a layout and says which layers to
 * hide, which list buttons, spell faces and sample texts to show, and what is typed.
 * PaintScreenPreviews places each preview in a 640 x 480 slot of a grid, painting the map first
 * and then the screen's images, buttons, spells and texts in the game's order; the icons follow at
 * half scale. ScreenPreviewsHeight uses the same grid and cell sizes to report the height this
 * needs, so the two must change together.
 */
#include "tools/art/ScreenPreviews.h"

#include <algorithm>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/Emblems.h"
#include "tools/art/Paint.h"

namespace art {

namespace {

// 1024 x 0.625 = 640 and 768 x 0.625 = 480, so the scaled design area fills each preview slot
// exactly.
constexpr double kScale = 0.625;
constexpr int kPreviewWidth = 640, kPreviewHeight = 480, kGap = 6;
// Each icon slot takes 144 x 0.5 = 72 pixels plus kGap, 78 in all.
constexpr double kIconScale = 0.5;
constexpr char kUnlockCard[] = "kp/data/message";

// Faces close to the game's fonts: the big caption font, the screens'
// condensed default, the bold one of the lost level, the unlock card's.
enum class Face { Title, Text, BoldText, Card };

struct FaceMetrics {
  const char* family;
  double size;
  double lineHeight;
};

FaceMetrics Metrics(Face face) {
  switch (face) {
    case Face::Title: return {"DejaVu Sans", 80, 93};
    case Face::Text: return {"DejaVu Sans Condensed", 42, 49};
    case Face::BoldText: return {"DejaVu Sans", 42, 49};
    case Face::Card: return {"DejaVu Sans", 32, 37};
  }
  // Reached only for a value outside the four enumerators.
  return {"DejaVu Sans", 42, 49};
}

struct SampleText {
  const char* layer;
  const char* text;
  Face face;
};

// A button of a button list: its style's normal image centred on its place,
// moved by shift, with its label.
struct ListButton {
  const char* subgroup;
  int shift;
  const char* label;
};

struct Preview {
  const char* layout;
  // Names here are whole layer names compared exactly, and only pictures are hidden by them.
  std::vector<std::string> hidden = {};  // layers the moment does not show
  std::vector<ListButton> listButtons = {};
  std::vector<SampleText> texts = {};
  std::vector<const char*> spells = {};  // the faces on the spell places, in order
  const char* typed = nullptr;           // the name being typed into "input"
  const char* icon = nullptr;            // the one unlock icon shown
};

// Built once on first use. The grid's slot order is this list's order, and both functions that
// size and paint the grid count its entries.
const std::vector<Preview>& Previews() {
  static const std::vector<Preview> previews = {
      {.layout = "kp/ui",
       .hidden = {"button/play_btn", "button/speed_btn_ac", "button/pause_btn_ac", "button/options_btn_ac"},
       .texts = {{"text/mana", "7.5/25", Face::Text},
                 {"text/coins", "9999", Face::Text},
                 {"text/crystals", "35", Face::Text},
                 {"text/waves", "Wave 12/12", Face::Text}},
       .spells = {"flare", "ember", "still"}},
      {.layout = "kp/ui_levelresult",
       .hidden = {"back_lose", "diffictly_lose", "victory_label", "defeat_label", "star2"},
       .texts = {{"text/levelResult", "The lamps held!", Face::Title},
                 {"text/gameName", "Normal", Face::Text},
                 {"text/levelName", "The Reedmarsh 1 - 3", Face::Text},
                 {"text/killScore", "Dusk-kin driven off: 230", Face::Text},
                 {"text/lifeBonus", "Hearth bonus: 2000", Face::Text},
                 {"text/totalScore", "Total: 2230", Face::Text},
                 {"text/bestScore", "Best: 2230", Face::Text},
                 {"text/gems", "Embers: 8", Face::Text}}},
      {.layout = "kp/ui_levelresult",
       .hidden = {"back_win", "diffictly", "victory_label", "defeat_label", "star0", "star1", "star2"},
       .texts = {{"text/levelResult", "The lamps went out", Face::Title},
                 {"text/gameName", "Hardcore", Face::BoldText},
                 {"text/killScore", "Dusk-kin driven off: 0", Face::BoldText},
                 {"text/lifeBonus", "Hearth bonus: 0", Face::BoldText},
                 {"text/totalScore", "Total: 0", Face::BoldText},
                 {"text/bestScore", "Best: 1840", Face::BoldText},
                 {"text/gems", "Embers: 0", Face::BoldText}}},
      {.layout = kUnlockCard,
       .texts = {{"text/caption", "New tonight", Face::Title},
                 {"text/message", "Sparkstorm Spire: a storm of darts, the answer to anything with wings.", Face::Card},
                 {"text/button", "OK", Face::Title}},
       .icon = "icons/id10100"},
      {.layout = "kp/data/mm",
       .hidden = {"input"},
       .listButtons = {{"b1_cancel", 0, "Cancel"}, {"b1_ok", 0, "OK"}},
       .texts = {{"text/caption", "Not enough embers", Face::Title},
                 {"text/message", "You need more embers for this. Visit the ember store?", Face::Text}}},
      {.layout = "kp/data/mm",
       .hidden = {"input", "caption_back"},
       .listButtons = {{"b1_cancel", 0, "Cancel"}, {"b1_ok", 0, "OK"}},
       .texts = {{"text/message", "All progress on this road will be lost. Go on?", Face::Text}}},
      {.layout = "kp/data/mm",
       .hidden = {"input"},
       .listButtons = {{"b1_ok", 120, "OK"}},
       .texts = {{"text/caption", "No room", Face::Title},
                 {"text/message", "Five wardens at most. Delete one first.", Face::Text}}},
      {.layout = "kp/data/mm",
       .listButtons = {{"b1_cancel", 0, "Cancel"}, {"b1_ok", 0, "OK"}},
       .texts = {{"text/caption", "Name your warden", Face::Title}},
       .typed = "Warden 2|"},
  };
  return previews;
}

// Returns the first layout with the path, or null, which callers take to mean the screen is
// absent.
const Layout* FindLayout(std::span<const Layout> layouts, const std::string& path) {
  const auto found = std::find_if(layouts.begin(), layouts.end(), [&](const Layout& l) { return l.Path() == path; });
  return found == layouts.end() ? nullptr : &*found;
}

// The pointers refer into the card layout's frames and stay valid only while that layout lives.
// rfind with position 0 tests for the prefix, and no card gives an empty list.
std::vector<const LayoutFrame*> UnlockIcons(std::span<const Layout> screens) {
  std::vector<const LayoutFrame*> icons;
  if (const Layout* card = FindLayout(screens, kUnlockCard))
    for (const LayoutFrame& frame : card->Frames())
      if (frame.name.rfind("icons/", 0) == 0) icons.push_back(&frame);
  return icons;
}

void PaintCell(cairo_t* cr, const LayoutFrame& frame, double x, double y) {
  // The cell's surface is painted at its full size with its top-left at (x, y); any scale comes
  // from the context.
  cairo_set_source_surface(cr, frame.pixels.get(), x, y);
  cairo_paint(cr);
}

void SelectFace(cairo_t* cr, Face face) {
  const FaceMetrics metrics = Metrics(face);
  // Every face is selected in bold weight; the faces differ only in family and size.
  cairo_select_font_face(cr, metrics.family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, metrics.size);
}

double Advance(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

// Lines broken between words to fit the box, as the game's text boxes do.
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    // A word is moved to a new line only when the line already holds something, so a word wider
    // than the box stays alone on its own line rather than looping. Text of only spaces gives no
    // lines.
    if (!line.empty() && Advance(cr, longer) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void DrawSample(cairo_t* cr, const LayoutFrame& box, double shift, const std::string& text, Face face) {
  SelectFace(cr, face);
  const FaceMetrics metrics = Metrics(face);
  const std::vector<std::string> lines = Wrap(cr, text, box.width);
  // The block of lines is centred on the box: for two Text lines in a box at y 100, 100 high, top
  // is 150 - 49 = 101.
  double top = box.y + box.height / 2.0 - lines.size() * metrics.lineHeight / 2;
  cairo_set_source_rgb(cr, 1, 1, 1);
  for (const std::string& line : lines) {
    // Each baseline sits 0.78 of a line height below the line's top, 139.22 for that first line,
    // and each line is centred across the box and moved by shift.
    cairo_move_to(cr, box.x + shift + (box.width - Advance(cr, line)) / 2, top + metrics.lineHeight * 0.78);
    cairo_show_text(cr, line.c_str());
    top += metrics.lineHeight;
  }
}

void PaintMap(cairo_t* cr, const Layout& map) {
  for (const LayoutFrame& frame : map.Frames())
    if (frame.pixels && frame.width > 1) PaintCell(cr, frame, frame.x, frame.y);
}

void PaintPreview(cairo_t* cr, const Layout& screen, const Preview& preview, const Layout& map) {
  PaintMap(cr, map);
  // A frame shows when it has pixels and its name is not in the preview's hidden list.
  auto shown = [&](const LayoutFrame& frame) {
    return frame.pixels && std::find(preview.hidden.begin(), preview.hidden.end(), frame.name) == preview.hidden.end();
  };
  // Images, then buttons (a list's style images only through its buttons),
  // then texts, as the game draws them.
  for (const LayoutFrame& frame : screen.Frames()) {
    // Icons are left out unless the frame is the one the preview names, so the card shows a single
    // unlock icon.
    const bool otherIcon = frame.name.rfind("icons/", 0) == 0 && !(preview.icon && frame.name == preview.icon);
    if (shown(frame) && frame.name.rfind("button/", 0) != 0 && !otherIcon) PaintCell(cr, frame, frame.x, frame.y);
  }
  for (const LayoutFrame& frame : screen.Frames())
    if (shown(frame) && frame.name.rfind("button/", 0) == 0 && preview.listButtons.empty())
      PaintCell(cr, frame, frame.x, frame.y);
  for (const ListButton& button : preview.listButtons) {
    const std::string group = std::string("button/") + button.subgroup;
    const std::string style = button.subgroup;
    const LayoutFrame* pos = screen.Find(group + "/pos");
    // The style image is named from the subgroup up to its first underscore: "b1_ok" gives
    // "button/b1_normal". Without an underscore the whole subgroup is used.
    const LayoutFrame* image = screen.Find("button/" + style.substr(0, style.find('_')) + "_normal");
    const LayoutFrame* label = screen.Find(group + "/label");
    if (!pos || !image || !label) continue;
    // The image is centred on the place, moved right by shift; its label is moved by the same
    // amount.
    PaintCell(cr, *image, pos->x + button.shift + (pos->width - image->width) / 2.0,
              pos->y + (pos->height - image->height) / 2.0);
    DrawSample(cr, *label, button.shift, button.label, Face::Text);
  }
  for (std::size_t k = 0; k < preview.spells.size(); ++k) {
    // The k-th spell face goes to "spell/s<k>", and a missing place skips that face.
    const LayoutFrame* place = screen.Find("spell/s" + std::to_string(k));
    if (!place) continue;
    cairo_save(cr);
    cairo_translate(cr, place->x, place->y);
    SpellFace(cr, preview.spells[k]);
    cairo_restore(cr);
  }
  for (const SampleText& sample : preview.texts)
    if (const LayoutFrame* box = screen.Find(sample.layer)) DrawSample(cr, *box, 0, sample.text, sample.face);
  if (const LayoutFrame* input = screen.Find("input"); input && preview.typed) {
    SelectFace(cr, Face::Text);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The text starts 15 pixels inside the trimmed picture's left edge, with its baseline 15
    // pixels below that picture's middle.
    cairo_move_to(cr, input->x + input->trimX + 15, input->y + input->trimY + input->trimHeight / 2.0 + 15);
    cairo_show_text(cr, preview.typed);
  }
}

// For a width of 1292, (1292 - 6) / 78 gives 16 icons per row; at least 1.
int IconsPerRow(int width) { return std::max(1, static_cast<int>((width - kGap) / (144 * kIconScale + kGap))); }

}  // namespace

int ScreenPreviewsHeight(std::span<const Layout> screens, int width) {
  // At least one preview per row, 646 pixels each: 1292 pixels fit 2.
  const int perRow = std::max(1, width / (kPreviewWidth + kGap));
  const int rows = static_cast<int>((Previews().size() + perRow - 1) / perRow);
  const int icons = static_cast<int>(UnlockIcons(screens).size());
  const int iconRows = (icons + IconsPerRow(width) - 1) / IconsPerRow(width);
  // With 2 per row, the 8 previews take 4 rows of 486 pixels, 1944 in all, plus 78 per icon row.
  return rows * (kPreviewHeight + kGap) + iconRows * static_cast<int>(144 * kIconScale + kGap);
}

void PaintScreenPreviews(cairo_t* cr, std::span<const Layout> screens, const Layout& map, int top, int width) {
  const int perRow = std::max(1, width / (kPreviewWidth + kGap));
  int index = 0;
  for (const Preview& preview : Previews()) {
    const Layout* screen = FindLayout(screens, preview.layout);
    // The slot is taken before a missing layout is skipped, so the grid keeps the height
    // ScreenPreviewsHeight counts.
    const int x = kGap + (index % perRow) * (kPreviewWidth + kGap);
    const int y = top + (index / perRow) * (kPreviewHeight + kGap);
    ++index;
    if (!screen) continue;
    cairo_save(cr);
    // The clip is set in the page's own units before scaling, so nothing a screen draws outside
    // the design area spills into a neighbouring slot.
    cairo_rectangle(cr, x, y, kPreviewWidth, kPreviewHeight);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, kScale, kScale);
    PaintPreview(cr, *screen, preview, map);
    cairo_restore(cr);
  }
  // index now counts every preview, so the icons start right below the last row.
  const int iconsTop = top + ((index + perRow - 1) / perRow) * (kPreviewHeight + kGap);
  const std::vector<const LayoutFrame*> icons = UnlockIcons(screens);
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const int column = static_cast<int>(i) % IconsPerRow(width), row = static_cast<int>(i) / IconsPerRow(width);
    cairo_save(cr);
    // Each icon is painted at its cell's own origin in the grid, not at its place on the card.
    cairo_translate(cr, kGap + column * (144 * kIconScale + kGap), iconsTop + row * (144 * kIconScale + kGap));
    cairo_scale(cr, kIconScale, kIconScale);
    PaintCell(cr, *icons[i], 0, 0);
    cairo_restore(cr);
  }
}

}  // namespace art
