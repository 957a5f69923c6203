// libFuzzer entry for the game's text settings: the input is the string
// table "kp/strings_en.csv", the feature switches "kp/config.xml" and the
// tutorial script "kp/tutorial.xml". Every key is looked up, a missing one
// too, every switch the game asks for, and the script's steps are read.
#include <cstddef>
#include <cstdint>

#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Map/KpTutorial.h"
#include "tests/Support/FuzzDataRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("kp/strings_en.csv", data, size);
  fuzz_support::WriteInput("kp/config.xml", data, size);
  fuzz_support::WriteInput("kp/tutorial.xml", data, size);
  {
    LocalStrings strings;
    for (const char16_t* key : {u"game_caption", u"", u"episode", u"not a key"}) strings.getString(key);
  }
  const KpFeatureConfig config(u"kp/config.xml");
  for (const char* feature : {"low_life_dialog", "reset_premium_points", "spell_recharge", "tapjoy"}) {
    config.getBool(feature, "is_active");
    config.getBool(feature, "is_free");
  }
  // Without a running map the steps are only read; the keys of their pages
  // as the start asks for them.
  KpTutorial::scriptTextKeys();
  KpTutorial tutorial;
  tutorial.onEvent(u"level_1_1_start");
  return 0;
}
