/*
 * Turns a layered layout file into a screen. load opens the layout, reads its pictures, makes
 * image frames from the top-level layers, text anchors from the "text" group and buttons from the
 * whole "button" group; closeLayout then notes unreadable pictures and drops the file, so anything
 * read from it must come before. draw puts images, then buttons, then texts, each at its design
 * place plus the offset, zoomed about the design centre; setText fills anchors and click answers a
 * button's name.
 */
#include "Game/Screens/HUDWindow.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Path.h"
#include "Core/Render/Graphics.h"
#include "Core/Sound/SoundTags.h"
#include "Framework/GameApplication.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/SoundTagNames.h"
#include "Game/GameWindow.h"
#include "Game/KpButtonFrame.h"

namespace {

// Places something whose anchor sits at (x, y) in an unzoomed window.
math::Transform2D ZoomedPlacement(float x, float y, float scale, const DesignCentre& centre) {
  // Anchor x 112, design centre 512, scale 0.5: (112 - 512) * 0.5 + 512 = 312.
  math::Transform2D transform;
  transform.Translate(x - centre.x, y - centre.y);
  transform.Scale(scale, scale);
  transform.Translate(centre.x, centre.y);
  return transform;
}

// Clicks include the edges, unlike the hover test of the buttons.
bool HoldsPoint(const KpFrameEntry& frame, std::int32_t x, std::int32_t y) {
  const auto px = static_cast<float>(x);
  const auto py = static_cast<float>(y);
  // A frame at x 10 of width 20 holds both 10 and 30.
  return px >= frame.x && px <= frame.x + frame.width && py >= frame.y && py <= frame.y + frame.height;
}

bool DrawnInLargeFont(const base::WString& anchor) { return anchor == u"caption" || anchor == u"levelResult"; }

std::vector<base::WString> LayersIn(file::ImageContainer& layout, const base::WString& group, bool recursive) {
  std::vector<base::WString> names;
  base::IgnoreResult(layout.ListImages(group, recursive, names, false), "the layout's layers are listed from memory");
  return names;
}

}  // namespace

DesignCentre CentreOfDesign() {
  const framework::GameApplication* application = framework::GameApplication::Instance();
  // Without an application the default-built centre is used.
  if (!application) return {};
  const framework::DesignSize& design = application->GetDesignSize();
  return {static_cast<float>(design.width) / 2.0f, static_cast<float>(design.height) / 2.0f};
}

bool LayoutHasLayers(file::ImageContainer* layout) { return layout && layout->GetImageCount() > 0; }

HUDWindow::HUDWindow() : font(GameFontHandle(GameFont::kMain42c)) {}

// Loads and closes at once; a window that still needs the layout after load calls load and
// closeLayout itself.
HUDWindow::HUDWindow(const base::WString& layoutPath, const std::vector<base::WString>& imagesLeftOut) : HUDWindow() {
  load(layoutPath, imagesLeftOut);
  closeLayout();
}

HUDWindow::~HUDWindow() = default;

void HUDWindow::load(const base::WString& layoutPath, const std::vector<base::WString>& imagesLeftOut) {
  loadImagesAndTexts(layoutPath, nullptr, imagesLeftOut);
  // A layout that failed to open leaves the window without buttons, as well as without images or
  // anchors.
  if (!layout) return;
  for (const base::WString& path : LayersIn(*layout, u"button", true)) {
    auto button = std::make_unique<KpButtonFrame>();
    PlaceFrameOnPsdLayer(*button, *layout, path);
    // A button is named by its layer's file name without extension, the name that click and
    // findButton work with.
    button->name = file::GetNameWithoutExtension(path);
    buttons.push_back(std::move(button));
  }
}

void HUDWindow::loadImagesAndTexts(const base::WString& layoutPath, std::unique_ptr<file::ImageContainer> opened,
                                   const std::vector<base::WString>& imagesLeftOut) {
  for (const base::WString& path : openLayout(layoutPath, std::move(opened)))
    if (std::find(imagesLeftOut.begin(), imagesLeftOut.end(), path) == imagesLeftOut.end()) addImage(path);
  addTextAnchors();
}

std::vector<base::WString> HUDWindow::openLayout(const base::WString& layoutPath,
                                                 std::unique_ptr<file::ImageContainer> opened) {
  // A container passed in is used as it is; otherwise the file manager opens the path.
  layout = opened
               ? std::move(opened)
               : std::unique_ptr<file::ImageContainer>(file::FileManager::Instance()->OpenImageContainer(layoutPath));
  if (!LayoutHasLayers(layout.get())) {
    QL_LOG(u"Screen layout '%s' could not be opened or has no layers; the screen cannot be shown\n").AddArg(layoutPath);
    layout.reset();
    layoutUnreadable = true;
    // The empty list leaves the window without images; layoutUnreadable stays set from here on.
    return {};
  }
  // Pictures are read here, before any frame is made from them; notePictures later counts those
  // that failed.
  layout->ReadPicturesWhole();
  return LayersIn(*layout, u"", false);
}

void HUDWindow::notePictures() {
  // Logs at most once: a layout already marked unreadable, already closed or without failed
  // pictures says nothing.
  if (layoutUnreadable || !layout || layout->GetUnreadableImageCount() == 0) return;
  QL_LOG(u"Screen layout '%s' has %d pictures that could not be read; the screen cannot be shown\n")
      .AddArg(layout->GetPath())
      .AddArg(layout->GetUnreadableImageCount());
  layoutUnreadable = true;
}

bool HUDWindow::picturesRead() {
  notePictures();
  // True only while the layout is still open, so it answers false after closeLayout.
  return layout && !layoutUnreadable;
}

void HUDWindow::closeLayout() {
  // Noted before the reset, while the container can still count its failed pictures.
  notePictures();
  layout.reset();
}

void HUDWindow::addImage(const base::WString& path) {
  // With no layout nothing is added.
  if (layout) images.emplace_back(CreateFrameEntryFromPsd(*layout, path));
}

void HUDWindow::addTextAnchors() {
  if (!layout) return;
  for (const base::WString& path : LayersIn(*layout, u"text", false)) {
    std::unique_ptr<KpFrameEntry> anchor = CreateBoxFromPsdLayer(*layout, path);
    if (!anchor) continue;
    anchor->name = file::GetNameWithoutExtension(path);
    if (anchor->width <= 0.0f)
      QL_LOG(u"Text anchor '%s' of '%s' has no width; its text is not wrapped\n")
          .AddArg(path)
          .AddArg(layout->GetPath());
    // A second anchor of the same name replaces the first.
    anchors[anchor->name] = std::move(anchor);
  }
  // Stable, so images of equal depth keep their layer order; images added after this stay where
  // they were added.
  std::stable_sort(images.begin(), images.end(),
                   [](const auto& a, const auto& b) { return FrameEntryZLess(a.get(), b.get()); });
}

void HUDWindow::draw(render::Graphics& graphics) {
  drawImages(graphics);
  drawButtons(graphics);
  drawTexts(graphics);
}

void HUDWindow::drawImages(render::Graphics& graphics) {
  for (const auto& frame : images)
    if (frame->visible) drawImage(graphics, *frame);
}

void HUDWindow::drawImage(render::Graphics& graphics, const KpFrameEntry& frame) {
  if (!frame.image) return;
  graphics.DrawImage(frame.image)
      .Transform2D(ZoomedPlacement(frame.x + offsetX, frame.y + offsetY, scale, CentreOfDesign()));
}

void HUDWindow::drawButtons(render::Graphics& graphics) {
  for (const auto& button : buttons)
    if (button->visible) button->draw(&graphics, scale);
  // Back to white, so the texts drawn next start without whatever colour the buttons left.
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void HUDWindow::drawTexts(render::Graphics& graphics) {
  for (const auto& [anchor, text] : texts) drawText(graphics, anchor, text);
}

render::Font* HUDWindow::fontOf(const base::WString& anchor) const {
  return DrawnInLargeFont(anchor) ? LoadedGameFont(GameFont::kMain80) : font.Get();
}

void HUDWindow::drawText(render::Graphics& graphics, const base::WString& anchorName, const base::WString& text) {
  render::Font* textFont = fontOf(anchorName);
  // A missing or unloaded font leaves the graphics on its previous font; the font is set even when
  // the anchor is missing.
  if (textFont && textFont->IsLoaded()) graphics.SetFont(textFont);
  const auto found = anchors.find(anchorName);
  if (found == anchors.end()) return;
  const KpFrameEntry& anchor = *found->second;
  graphics.SetColor(anchor.colour);
  // A box without width lays the text out on unwrapped lines.
  auto draw = graphics.DrawTextBox(text, std::max(anchor.width, 0.0f), 0.0f, render::kAlignCenter, true);
  draw->anchorX = render::kAnchorCenter;
  draw->anchorY = render::kAnchorMiddle;
  // The text is centred on the anchor box's middle, then zoomed like the images.
  draw.Transform2D(ZoomedPlacement(anchor.x + anchor.width / 2.0f + offsetX, anchor.y + anchor.height / 2.0f + offsetY,
                                   scale, CentreOfDesign()));
}

void HUDWindow::update(float dt) {
  // elapsed sums every frame step passed to update.
  elapsed += dt;
  for (const auto& button : buttons) button->update(dt);
}

void HUDWindow::onMouseMove(std::int32_t x, std::int32_t y) {
  mouseX = static_cast<float>(x);
  mouseY = static_cast<float>(y);
  for (const auto& button : buttons) button->updateHover(x, y);
}

std::int32_t HUDWindow::itemAt(std::int32_t x, std::int32_t y) {
  // Counts invisible buttons too, unlike buttonAt; the index is the button's place in load's
  // order.
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (HoldsPoint(*buttons[i], x, y)) return static_cast<std::int32_t>(i);
  return -1;
}

base::WString HUDWindow::buttonAt(std::int32_t x, std::int32_t y) const {
  for (const auto& button : buttons)
    if (button->visible && HoldsPoint(*button, x, y)) return button->name;
  return {};
}

base::WString HUDWindow::click(std::int32_t x, std::int32_t y) {
  base::WString name = buttonAt(x, y);
  // The click sound plays only when a visible button is hit.
  if (!name.empty()) w4::SoundTags::Instance()->Play(kClickSoundTag);
  return name;
}

KpButtonFrame* HUDWindow::findButton(const base::WString& name) const {
  for (const auto& button : buttons)
    if (button->name == name) return button.get();
  return nullptr;
}

void HUDWindow::setText(const base::WString& anchor, const base::WString& text) {
  for (auto& [name, shown] : texts) {
    if (name != anchor) continue;
    // An anchor set again keeps its first place in the order texts are drawn; a new one goes last.
    shown = text;
    return;
  }
  texts.emplace_back(anchor, text);
}

void HUDWindow::showImage(const base::WString& name, bool visible) {
  for (const auto& frame : images)
    if (frame->name == name) frame->visible = visible;
}

void HUDWindow::setFont(FontHandle newFont) { font = std::move(newFont); }
