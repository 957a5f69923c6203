#include "Game/Screens/HUDMainMenu.h"

#include <algorithm>
#include <optional>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/Profiles.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/ParticleEmitter.h"
#include "Core/Render/ParticleSystem.h"
#include "Core/Sound/PlayMusicTrack.h"
#include "Game/Data/KpFrameEntry.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/MusicTracks.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/ModalDialogs.h"
#include "Game/Screens/ProfileNameText.h"
#include "Game/Screens/ProfilesFileMessages.h"

namespace {

constexpr std::int32_t kProfileStripTop = 721;
constexpr std::int32_t kProfileStripBottom = 1023;

struct MenuEffect {
  const char* name;
  float x;
  float y;
};

constexpr MenuEffect kEffects[] = {
    {"fog_01", 401.0f, 263.0f},
    {"blik_1", 335.0f, 28.0f},
    {"blik_2", 509.0f, 100.0f},
    {"blik_4", 372.0f, 620.0f},
};

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

}  // namespace

HUDMainMenu::HUDMainMenu(KpMap& map) : HUDMainMenu(map, PieceByPiece{}) {
  while (buildPiece()) {
  }
}

HUDMainMenu::HUDMainMenu(KpMap& map, PieceByPiece) : map_(map) {
  pieces_.push_back([this] { openMenuLayout(); });
}

HUDMainMenu::~HUDMainMenu() = default;

bool HUDMainMenu::buildPiece() {
  if (pieces_.empty()) return false;
  const std::function<void()> piece = std::move(pieces_.front());
  pieces_.pop_front();
  piece();
  return !pieces_.empty();
}

// Each image and each button is a piece of its own: every one is a texture
// to fill, the background the size of the screen.
void HUDMainMenu::openMenuLayout() {
  // The start's check decoded the layout already; the first menu takes it.
  std::unique_ptr<file::ImageContainer> checked = Game::sInstance ? Game::sInstance->takeMainMenuLayout() : nullptr;
  for (const base::WString& path : openLayout(kLayout, std::move(checked)))
    pieces_.push_back([this, path] { addImage(path); });
  pieces_.push_back([this] { addTextAnchors(); });
  if (layout) {
    for (const base::WString& subgroup : ButtonSubgroups(*layout)) {
      pieces_.push_back(
          [this, subgroup] { buttonList.push_back(LoadButton(*layout, subgroup, ButtonFonts::kPlayLarge)); });
    }
  }
  pieces_.push_back([this] { startEmitters(); });
  pieces_.push_back([this] { finish(); });
}

void HUDMainMenu::finish() {
  // Every picture and button is made: the decoded layout, megabytes of
  // layer pixels, is not read again while the menu shows.
  closeLayout();
  setFont(GameFontHandle(GameFont::kMain42c));
  refresh();
  const bool russian = map_.language == u"ru";
  showImage(u"ru", russian);
  showImage(u"en", !russian);
  queueFontPages();
}

// The pages of the fonts the menu writes in, its labels', its texts' and its
// captions', a font a piece: filled at their first draw instead, they held up
// the menu's first frame, and the menu is refused when one cannot be read,
// as a picture of its own would be. The game's other fonts are read once
// the menu shows (Game::finishStartAhead).
void HUDMainMenu::queueFontPages() {
  std::vector<render::BMFont*> fonts;
  const auto add = [&fonts](render::BMFont* font) {
    if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
  };
  add(font.Get());
  for (const auto& button : buttonList) add(button->font.Get());
  add(GameFontHandle(GameFont::kMain80).Get());
  for (render::BMFont* pagesOf : fonts) pieces_.push_back([pagesOf] { pagesOf->FillPages(); });
  pieces_.push_back([this, fonts] {
    if (!std::all_of(fonts.begin(), fonts.end(),
                     [](render::BMFont* own) { return own->IsLoaded() && own->ReadPagesWhole(); }))
      layoutUnreadable = true;
  });
}

void HUDMainMenu::opened() {
  w4::PlayMusicTrack(kMenuMusic);
  map_.nameReturnMarker = u"mmenu";
  // Said once per run, on the first menu after the profiles failed to load;
  // the game's own files it goes on without are told as their checks end
  // (Game::finishStartAhead).
  if (ProfilesCorruptFlag) {
    const std::optional<file::ProfilesSetAside>& setAside = file::Profiles::Instance()->GetSetAside();
    ShowMessageText(setAside ? SetAsideMessage(*setAside) : LocalStrings::Instance()->getString(u"profile_corrupt"));
    ProfilesCorruptFlag = false;
  }
}

// A template the particle file lacks is left out; the menu shows without it.
void HUDMainMenu::startEmitters() {
  for (const MenuEffect& effect : kEffects) {
    std::unique_ptr<render::ParticleEmitter> emitter = render::ParticleSystem::Instance()->CreateEmitter(effect.name);
    if (!emitter) {
      QL_LOG(u"The main menu's particle effect '%s' is missing\n")
          .AddArg(base::ToWide(effect.name, base::kEncodingUtf8));
      continue;
    }
    emitter->SetPosition(effect.x, effect.y, 1);
    emitter->SetLoopMode(1);
    emitter->SetState(render::ParticleEmitter::kRunning);
    emitters.push_back(std::move(emitter));
  }
}

void HUDMainMenu::draw(render::Graphics& graphics) {
  HUDButtonListWindow::draw(graphics);
  for (const auto& emitter : emitters) graphics.DrawParticles(emitter.get());
}

void HUDMainMenu::update(float dt) {
  HUDButtonListWindow::update(dt);
  for (const auto& emitter : emitters) emitter->Update(dt);
}

void HUDMainMenu::refresh() {
  const base::WString name = map_.profile ? map_.profile->getDisplayName() : base::WString();
  const auto greeting = [](const base::WString& shown) { return Text(u"greet_1") + shown + Text(u"greet_2"); };
  // A long name is cut so that the greeting stays on its strip's one line.
  const auto box = anchors.find(u"greet");
  render::Font* greetFont = fontOf(u"greet");
  base::WString shown = Text(u"unnamed_player");
  if (!name.empty())
    shown = box != anchors.end() && greetFont
                ? profile_name_text::ShownWithin(name, *greetFont, box->second->width, greeting)
                : profile_name_text::Shown(name);
  setText(u"greet", greeting(shown));
}

base::WString HUDMainMenu::click(std::int32_t x, std::int32_t y) {
  if (y >= kProfileStripTop && y <= kProfileStripBottom) return u"profile";
  return HUDButtonListWindow::click(x, y);
}
