#include "Game/Screens/HUDUnlockMessage.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageContainer.h"
#include "Game/Data/FrameBuilders.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/GameWindow.h"

namespace {

constexpr const char16_t* kLayout = u"kp/data/message";

base::WString IconPath(std::int32_t id) { return base::ToWide("icons/id" + std::to_string(id), base::kEncodingUtf8); }

base::WString CardText(std::int32_t id) {
  return LocalStrings::Instance()->getString(base::ToWide("unlock_" + std::to_string(id), base::kEncodingUtf8));
}

}  // namespace

HUDUnlockMessage::HUDUnlockMessage(const std::vector<std::int32_t>& ids)
    : textFont_(GameFontHandle(GameFont::kMain32b)), buttonFont_(GameFontHandle(GameFont::kMain80)) {
  load(kLayout);
  if (layout) {
    std::vector<base::WString> iconPaths;
    base::IgnoreResult(layout->ListImages(u"icons", false, iconPaths, false),
                       "the layout's layers are listed from memory");
    for (const std::int32_t id : ids) {
      const base::WString path = IconPath(id);
      if (std::find(iconPaths.begin(), iconPaths.end(), path) == iconPaths.end()) continue;
      KpFrameEntry* frame = CreateFrameEntryFromPsd(*layout, path);
      frame->visible = false;
      images.emplace_back(frame);
      icons.push_back({id, frame});
      queue.push_back(id);
    }
    std::stable_sort(images.begin(), images.end(),
                     [](const auto& a, const auto& b) { return FrameEntryZLess(a.get(), b.get()); });
    layout.reset();
  }
  setFont(textFont_);
  setText(u"caption", LocalStrings::Instance()->getString(u"unlock_caption"));
  setText(u"button", LocalStrings::Instance()->getString(u"unlock_button"));
  if (hasCards()) show(queue.front());
}

void HUDUnlockMessage::show(std::int32_t id) {
  for (const IconCard& icon : icons) icon.frame->visible = icon.id == id;
  if (std::find(queue.begin(), queue.end(), id) != queue.end()) setText(u"message", CardText(id));
}

base::WString HUDUnlockMessage::click(std::int32_t x, std::int32_t y) {
  if (HUDWindow::click(x, y) != u"ok") return {};
  ++index;
  if (index >= queue.size()) return u"ok";
  show(queue[index]);
  return {};
}

// The button's label stands out in the large font.
void HUDUnlockMessage::draw(render::Graphics& graphics) {
  drawImages(graphics);
  drawButtons(graphics);
  for (const auto& [anchor, text] : texts) {
    setFont(anchor == u"button" ? buttonFont_ : textFont_);
    drawText(graphics, anchor, text);
  }
}
