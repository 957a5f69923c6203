#include "Game/Map/LevelLayoutAhead.h"

#include <optional>
#include <string>
#include <utility>

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Image.h"
#include "Framework/GameApplication.h"
#include "Game/Data/LevelFile.h"
#include "Game/Map/KpMapImages.h"
#include "Platform/Clock.h"

namespace {

// Null for a layer the level's load makes no picture of (a box or a centre
// marker) and for one that cannot be read: the load says why.
std::unique_ptr<render::Image> PictureAhead(file::ImageContainer& layout, const base::WString& name) {
  const base::ImageInfo* layer = layout.FindImageInfo(name);
  framework::GameApplication* application = framework::GameApplication::Instance();
  if (!layer || !layer->drawable || layer->rect.width <= 0.0f || layer->rect.height <= 0.0f || !application)
    return nullptr;
  return application->CreateImage(layer->name, &layout);
}

}  // namespace

LevelLayoutAhead::LevelLayoutAhead(base::WString levelPath) : levelPath_(std::move(levelPath)) {}

LevelLayoutAhead::~LevelLayoutAhead() = default;

// A level that cannot be read is read ahead as one without pictures: its
// load tells the player.
void LevelLayoutAhead::openLayout() {
  opened_ = true;
  LevelFile file;
  if (!file.load(levelPath_)) return;
  const std::optional<std::string> text = file.levelImageText();
  if (!text) return;
  layout_.reset(file::FileManager::Instance()->OpenImageContainer(LayoutFolderOf(LevelLayoutPath(*text))));
  if (layout_)
    base::IgnoreResult(layout_->ListImages(u"", false, layers_, false), "the layout's layers are listed from memory");
}

bool LevelLayoutAhead::readAhead(std::uint64_t until) {
  if (!opened_) openLayout();
  while (next_ < layers_.size()) {
    if (pictures_.size() == next_) pictures_.push_back(PictureAhead(*layout_, layers_[next_]));
    if (pictures_.back() && !pictures_.back()->FillAhead(until)) return false;
    ++next_;
    if (until != 0 && platform::ReadCounter() >= until) break;
  }
  if (next_ < layers_.size()) return false;
  // The pictures made keep what they need; a layered document's bytes go.
  layout_.reset();
  return true;
}
