#include "Game/Screens/KpSplashScreens.h"

#include <utility>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Base/TextTokenizer.h"
#include "Core/File/TextFile.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Core/Sound/PlayMusicTrack.h"
#include "Framework/GameApplication.h"
#include "Game/Data/DesignArea.h"
#include "Game/Data/MusicTracks.h"
#include "Game/Game.h"
#include "Game/GameWindow.h"
#include "Game/Screens/HUD.h"
#include "Game/StartDataCheck.h"

namespace {

constexpr const char16_t* kLogoList = u"logo/logo.ini";
constexpr const char16_t* kLogoFolder = u"logo/";

constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 1.5f;
// One step of a colour channel on the display.
constexpr float kOneColourStep = 1.0f / 255.0f;
// Far beyond the widest screen, so the fade covers every border.
constexpr math::Rect kBlackCover{-512.0f, -512.0f, 2048.0f, 2048.0f};

std::vector<std::string> Tokens(const std::string& text, char delimiter, bool skipEmpty) {
  TextTokenizer tokenizer(text, delimiter, skipEmpty);
  std::vector<std::string> tokens;
  std::string token;
  while (tokenizer.NextToken(&token)) tokens.push_back(token);
  return tokens;
}

// The first logo is on the first frame; each later one is decoded when it
// first shows, so the first frame does not wait for them.
std::unique_ptr<render::Image> LogoImage(const base::WString& path, bool first) {
  framework::GameApplication* application = framework::GameApplication::Instance();
  render::Render* render = application ? application->GetRender() : nullptr;
  std::unique_ptr<render::Image> image;
  if (!render) return image;
  const QLResultEnum result =
      first ? render->CreateImage(path, nullptr, &image) : render->CreateImageFilledWhenDrawn(path, &image);
  if (result != QL_OK) image.reset();
  return image;
}

// A logo whose image is missing is left out: a black fade alone would only
// hold the player up.
std::vector<std::unique_ptr<SplashImage>> LoadLogos() {
  std::vector<std::unique_ptr<SplashImage>> logos;
  const std::string text = file::ReadTextFile(kLogoList, file::kMostSettingsBytes);
  if (text.empty()) {
    QL_LOG(u"The logo list '%s' is missing or empty; the game starts without logos\n").AddArg(kLogoList);
    return logos;
  }
  for (const std::string& name : ReadSplashLogoNames(text)) {
    const base::WString path = kLogoFolder + base::ToWide(name, base::kEncodingUtf8);
    std::unique_ptr<render::Image> image = LogoImage(path, logos.empty());
    if (!image) {
      QL_LOG(u"The logo '%s' could not be loaded and is skipped\n").AddArg(path);
      continue;
    }
    logos.push_back(std::make_unique<SplashImage>(std::move(image)));
    logos.back()->path = path;
  }
  return logos;
}

}  // namespace

std::vector<std::string> ReadSplashLogoNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::string line : Tokens(text, '\n', true)) {
    line = RemoveChar(RemoveChar(line, ' '), '\r');
    if (line.empty()) continue;
    const std::vector<std::string> fields = Tokens(line, ';', false);
    if (fields.size() < 2) {
      QL_LOG(u"The logo list line '%s' names no images\n").AddArg(base::ToWide(line, base::kEncodingUtf8));
      continue;
    }
    for (const std::string& name : Tokens(fields[1], ',', false)) {
      if (name.empty()) {
        QL_LOG(u"The logo list line '%s' has an empty image name\n").AddArg(base::ToWide(line, base::kEncodingUtf8));
        continue;
      }
      names.push_back(name);
    }
  }
  return names;
}

SplashImage::SplashImage(std::unique_ptr<render::Image> logo) : image(std::move(logo)) {}

SplashImage::~SplashImage() = default;

void SplashImage::update(float dt) {
  timer += dt;
  const float length = phase == kHold ? kHoldSeconds : kFadeSeconds;
  if (phase == kDone || timer <= length) return;
  ++phase;
  timer = 0.0f;
}

void SplashImage::draw(render::Graphics& graphics) const {
  if (image) {
    const auto [x, y, width, height] = ShownDesignArea();
    auto drawn = graphics.DrawImage(image.get());
    drawn->anchorX = render::kAnchorCenter;
    drawn->anchorY = render::kAnchorMiddle;
    math::Transform2D place;
    place.Translate(x + width * 0.5f, y + height * 0.5f);
    drawn.Transform2D(place);
  }
  if (phase == kFadeIn || phase == kFadeOut) {
    graphics.SetColorRGBA(0.0f, 0.0f, 0.0f, cover());
    graphics.FillRect(kBlackCover);
  }
  graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

float SplashImage::cover() const {
  if (phase == kFadeIn) return 1.0f - timer / kFadeSeconds;
  if (phase == kFadeOut) return timer / kFadeSeconds;
  return 0.0f;
}

bool SplashImage::showsLogo() const { return image && phase != kDone && cover() <= 1.0f - kOneColourStep; }

KpSplashScreens::KpSplashScreens(HUD& hud) : logos(LoadLogos()), hud_(hud) {}

KpSplashScreens::~KpSplashScreens() = default;

// Every frame moves the logo by its whole time, a long one too: each logo
// keeps its two and a half seconds however the frames come. The main menu is
// made while the logos play.
void KpSplashScreens::update(float dt) {
  if (!isOpen) return;
  // Past the first frame, which is black and waits for no sound.
  if (!std::exchange(musicStarted_, true)) w4::PlayMusicTrack(kMenuMusic);
  skipUnreadableLogos();
  if (index < logos.size()) {
    SplashImage& logo = *logos[index];
    logo.update(dt);
    if (logo.phase == SplashImage::kDone) ++index;
  }
  if (index < logos.size())
    hud_.buildMainMenuAhead();
  else
    isOpen = false;
}

void KpSplashScreens::draw(render::Graphics& graphics) {
  if (index < logos.size()) logos[index]->draw(graphics);
}

bool KpSplashScreens::showsLogo() const { return isOpen && index < logos.size() && logos[index]->showsLogo(); }

// The first screen the player acts on: without it, or without the fonts it
// writes in, there is no way on, and the program ends as a start whose main
// menu is damaged does, naming a damaged font where there is one.
void KpSplashScreens::onClosed() {
  if (hud_.openMainMenu() || !Game::sInstance) return;
  const GameWindow* window = Game::sInstance->gameWindow();
  const base::WString fonts = window ? window->damagedFontText() : base::WString();
  Game::sInstance->endForDamagedData(fonts.empty() ? DamagedMainMenuText() : fonts);
}

base::WString KpSplashScreens::click(std::int32_t, std::int32_t) {
  ++index;
  skipUnreadableLogos();
  return index >= logos.size() ? u"done" : u"";
}

// A later logo is read when it comes, whole, so that one damaged past its
// header is left out as a missing one is instead of showing black.
void KpSplashScreens::skipUnreadableLogos() {
  while (index < logos.size() && logos[index]->image && !logos[index]->image->FillNow()) {
    QL_LOG(u"The logo '%s' cannot be read whole and is skipped\n").AddArg(logos[index]->path);
    ++index;
  }
}
