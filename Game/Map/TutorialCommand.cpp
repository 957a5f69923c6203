#include "Game/Map/TutorialCommand.h"

#include <tinyxml2.h>

#include <map>

#include "Core/Base/TextConversion.h"
#include "Game/Data/PlayerProfile.h"
#include "Game/Data/XmlAttributes.h"
#include "Game/Map/KpMap.h"
#include "Game/Screens/HUD.h"
#include "Game/World/KpWallet.h"

namespace {

using Effect = void (*)(KpMap&, std::int32_t);

constexpr int kStepDone = 2;

// 0 plays on at the speed the player chose, 1 holds the world while the
// player reads; other values only refresh the buttons.
void Pause(KpMap& map, std::int32_t value) {
  if (value == 0) map.gameSpeed = map.chosenSpeed;
  if (value == 1) map.gameSpeed = 0.0f;
  map.updateSpeedButtons();
}

// Kept in the profile, since every level start reads it from there.
void DropChanceOverride(KpMap& map, std::int32_t value) {
  if (map.profile) map.profile->setTutorialParam(u"dropChanceOverride", value);
  map.dropChanceOverride = static_cast<float>(value);
}

void BlockShop(KpMap& map, std::int32_t value) {
  if (map.hud) map.hud->blockShop = value;
}

void BlockUi(KpMap& map, std::int32_t value) {
  if (map.hud) map.hud->blockUiLevel = value;
}

void AddGems(KpMap& map, std::int32_t value) {
  if (map.wallet) map.wallet->addGems(value);
}

void AddMoney(KpMap& map, std::int32_t value) {
  if (map.wallet) map.wallet->addMoney(value);
}

void Spot(KpMap& map, std::int32_t value) { map.tutorialSpot = value; }

void ResetSpell(KpMap& map, std::int32_t) {
  if (map.hud) map.hud->resetSpellButtons();
}

// A step finished for the player by another one's lesson.
void CompleteStep(KpMap& map, std::int32_t value) {
  if (map.profile) map.profile->setTutorialStepState(value, kStepDone);
}

const std::map<base::WString, Effect>& Effects() {
  static const std::map<base::WString, Effect> effects = {
      // clang-format off
      {u"pause", Pause},     {u"dropChanceOverride", DropChanceOverride},
      {u"blockShop", BlockShop}, {u"blockUI", BlockUi},
      {u"addGems", AddGems}, {u"addMoney", AddMoney},
      {u"spot", Spot},       {u"resetSpell", ResetSpell},
      {u"completeStep", CompleteStep},
      // clang-format on
  };
  return effects;
}

}  // namespace

TutorialCommand::TutorialCommand(const tinyxml2::XMLElement& cmd)
    : param(base::ToWide(cmd.Attribute("param") ? cmd.Attribute("param") : "", base::kEncodingUtf8)),
      value(xml_attributes::ReadInt(cmd, "value")) {}

void TutorialCommand::run(KpMap& map) const {
  const auto found = Effects().find(param);
  if (found != Effects().end()) found->second(map, value);
}
