// The rules the campaign's data must keep between its files, checked over the
// data the build puts into the data root. Each failure names what breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/TextFile.h"
#include "Core/Purchase/ProductNames.h"
#include "Core/Purchase/PurchaseSystem.h"
#include "Game/Data/KpFeatureConfig.h"
#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/KpResources.h"
#include "Game/Data/KpSetupTable.h"
#include "Game/Data/KpSpot.h"
#include "Game/Data/KpUnlockTable.h"
#include "Game/Data/LevelFile.h"
#include "Game/Data/LocalStrings.h"
#include "Game/Data/PrototypeSheets.h"
#include "Game/Data/UpgradeList.h"
#include "Game/Routes/KpLink.h"
#include "Game/Routes/KpPoint.h"
#include "Game/Routes/LevelRouteCheck.h"
#include "Game/Routes/RouteMap.h"
#include "Game/Screens/KpSplashScreens.h"
#include "Game/World/KpWaves.h"
#include "tests/Game/Data/CampaignLevelFiles.h"
#include "tests/Support/FakePlayerPosition.h"
#include "tests/Support/GameDataRoot.h"

namespace {

base::WString Wide(const std::string& text) { return base::ToWide(text, base::kEncodingUtf8); }
std::string Narrow(std::u16string_view text) { return base::ToNarrow(text, base::kEncodingUtf8); }

std::string PlaceName(LevelPlace place) {
  return "episode " + std::to_string(place.episode) + " level " + std::to_string(place.level);
}

// The tiers a tier's "require" leads down through, nearest first, and the
// required id the walk stopped at: 0 once it reached the base; otherwise an
// id no tier of the tower has, or the walk went round in a circle.
struct RequireChain {
  std::vector<const KpProto*> tiers;
  int end = 0;
};

RequireChain FollowRequires(const KpProto& tower, const KpProto& tier) {
  const auto& tiers = tower.children.list;
  RequireChain chain;
  chain.end = tier.require;
  while (chain.end != 0 && chain.tiers.size() <= tiers.size()) {
    const auto below = std::find_if(tiers.begin(), tiers.end(),
                                    [wanted = chain.end](const auto& other) { return other->levelId == wanted; });
    if (below == tiers.end()) break;
    chain.tiers.push_back(below->get());
    chain.end = (*below)->require;
  }
  return chain;
}

// Where a level's units walk and its towers stand, as its map must show them.
std::vector<std::string> GroundOf(const LevelFile& file) {
  std::vector<std::string> ground;
  auto at = [](float x, float y) {
    std::ostringstream text;
    text << " (" << x << "," << y << ")";
    return text.str();
  };
  RouteMap routes;
  routes.load(*file.map(), 1.0f);
  for (const KpPoint* point : routes.points())
    ground.push_back("point " + std::to_string(point->id) + at(point->x, point->y));
  for (const KpLink* link : routes.links())
    ground.push_back("link " + std::to_string(link->startId) + ">" + std::to_string(link->endId) + " anchor" +
                     at(link->anchorX, link->anchorY));
  KpSpotList spots;
  ReadSpots(file.child("spots"), spots);
  for (const auto& spot : spots) ground.push_back("spot" + at(spot->x, spot->y));
  return ground;
}

class CampaignConsistencyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = std::make_unique<testing_support::InGameData>();
    KpResources::Instance()->loadSharedLayouts();
  }
  static void TearDownTestSuite() { data_.reset(); }

  static void ExpectString(const std::string& key) {
    EXPECT_TRUE(LocalStrings::Instance()->contains(Wide(key))) << "no string \"" << key << "\"";
  }

 private:
  static inline std::unique_ptr<testing_support::InGameData> data_;
};

TEST_F(CampaignConsistencyTest, EverySheetRowDrawsASpriteOfTheSharedLayouts) {
  KpProtoLibrary library;
  LoadPrototypeSheets(library, {});
  auto expectSprite = [](const KpProto& proto) {
    if (proto.psd.empty()) return;
    EXPECT_NE(KpResources::Instance()->findSprite(u"kp/" + Wide(proto.psd)), nullptr)
        << "prototype " << proto.id << " draws \"" << proto.psd << "\", which no shared layout holds";
  };
  for (const auto& proto : library.protos()) {
    expectSprite(*proto);
    for (const auto& tier : proto->children.list) expectSprite(*tier);
  }
}

TEST_F(CampaignConsistencyTest, EveryTowerTierIsOfferedAfterTheTiersItRequires) {
  KpProtoLibrary library;
  LoadPrototypeSheets(library, {});
  for (const auto& tower : library.protos()) {
    if (tower->type != 1) continue;
    // A tier is offered to a tower whose current tier id is at most its
    // "require": following the required ids down must reach the base.
    for (const auto& tier : tower->children.list)
      EXPECT_EQ(FollowRequires(*tower, *tier).end, 0)
          << "tier " << tier->id << " of tower " << tower->id << " does not lead to the base";
  }
}

// A tier the player may build before the tiers below it would be offered in
// the shop and the tower menu with no way to reach it.
TEST_F(CampaignConsistencyTest, EveryTowerTierOpensNoEarlierThanTheTiersItRequires) {
  KpProtoLibrary library;
  LoadPrototypeSheets(library, {});
  testing_support::FakePlayerPosition player;
  KpUnlockTable unlocks(player);
  const std::vector<LevelPlace> levels = unlocks.levels();
  ASSERT_FALSE(levels.empty());
  int tiers = 0;
  for (const auto& tower : library.protos()) {
    if (tower->type != 1) continue;
    for (const auto& tier : tower->children.list) {
      ++tiers;
      std::vector<const KpProto*> required = FollowRequires(*tower, *tier).tiers;
      required.push_back(tower.get());
      bool opened = false;
      for (const LevelPlace place : levels) {
        player.current = player.furthest = place;
        if (!unlocks.isTowerUnlocked(tier->id)) continue;
        opened = true;
        for (const KpProto* below : required)
          EXPECT_TRUE(unlocks.isTowerUnlocked(below->id)) << "tier " << tier->id << " opens on " << PlaceName(place)
                                                          << ", before tier " << below->id << " it requires";
      }
      EXPECT_TRUE(opened) << "tier " << tier->id << " of tower " << tower->id << " never opens";
    }
  }
  EXPECT_GT(tiers, 0);
}

// The unlock message shows a card for each id the level opens: its text and
// its icon in the card's layout. Every line of the unlock sheet counts, those
// of levels the campaign does not reach too. Hardcore opens its rules' cards
// instead.
TEST_F(CampaignConsistencyTest, EveryUnlockedTowerHasItsAnnouncement) {
  testing_support::FakePlayerPosition player;
  KpUnlockTable unlocks(player);
  KpSetupTable setup;
  setup.load();
  ASSERT_GT(setup.getEpisodeCount(), 0);
  const std::unique_ptr<file::ImageContainer> cards(
      file::FileManager::Instance()->OpenImageContainer(u"kp/data/message"));
  ASSERT_NE(cards, nullptr);
  auto expectCards = [&](LevelPlace place) {
    player.current = player.furthest = place;
    const std::vector<int> ids = unlocks.getNewUnlocks();
    for (const int id : ids) {
      ExpectString("unlock_" + std::to_string(id));
      EXPECT_TRUE(cards->HasImage(u"icons/id" + Wide(std::to_string(id))))
          << "no card icon for " << id << ", opened on " << PlaceName(place);
    }
    return static_cast<int>(ids.size());
  };
  int announced = 0;
  player.mode = 1;
  for (const LevelPlace place : unlocks.levels()) {
    const int count = expectCards(place);
    EXPECT_GT(count, 0) << "the unlock line of " << PlaceName(place) << " opens nothing";
    announced += count;
  }
  player.mode = 3;
  for (int episode = 0; episode < setup.getEpisodeCount(); ++episode)
    for (int level = 0; level < setup.getHardcoreLevelCount(episode); ++level)
      announced += expectCards({episode, level});
  EXPECT_GT(announced, 0);
}

TEST_F(CampaignConsistencyTest, EveryUpgradeHasItsNameStepsAndIcon) {
  UpgradeList upgrades;
  upgrades.load(u"kp/upgrades.xml");
  ASSERT_FALSE(upgrades.upgrades().empty());
  const std::unique_ptr<file::ImageContainer> shop(file::FileManager::Instance()->OpenImageContainer(u"kp/shop"));
  ASSERT_NE(shop, nullptr);
  for (const auto& upgrade : upgrades.upgrades()) {
    const std::string prefix = "upgrade_" + std::to_string(upgrade->id);
    ExpectString(prefix + "_name");
    for (std::size_t step = 0; step < upgrade->steps.size(); ++step)
      ExpectString(prefix + "_step" + std::to_string(step));
    ExpectString(prefix + "_complete");
    EXPECT_TRUE(shop->HasImage(u"icons/" + upgrade->icon))
        << prefix << " shows the icon \"" << Narrow(upgrade->icon) << "\", which the shop's layout lacks";
  }
}

// Every spot writes its whole make-up: an absent multiplier does not read as
// 1 everywhere (a radius of 0 reaches nothing with an aura, a damage of 0
// shows a power marker), and a repeated one silently replaces the first.
TEST_F(CampaignConsistencyTest, EverySpotWritesEachOfItsPropertiesOnce) {
  const std::vector<std::filesystem::path> levels = campaign_test::CampaignLevelFiles();
  ASSERT_EQ(levels.size(), 14u);
  for (const auto& level : levels) {
    LevelFile file;
    ASSERT_TRUE(file.load(level.u16string())) << level;
    const tinyxml2::XMLElement* spots = file.child("spots");
    ASSERT_NE(spots, nullptr) << level;
    int index = 0;
    for (const tinyxml2::XMLElement* spot = spots->FirstChildElement("spot"); spot;
         spot = spot->NextSiblingElement(), ++index) {
      for (const std::string_view name :
           {"type", "cost_gold", "cost_real", "radius_mult", "damage_mult", "income_mult"}) {
        int written = 0;
        for (const tinyxml2::XMLElement* p = spot->FirstChildElement(); p; p = p->NextSiblingElement())
          if (p->Attribute("name") && name == p->Attribute("name")) ++written;
        EXPECT_EQ(written, 1) << level << " spot #" << index << " writes \"" << name << "\" " << written << " times";
      }
    }
  }
}

TEST_F(CampaignConsistencyTest, EveryLinkJoinsTwoPointsOfItsLevel) {
  const std::vector<std::filesystem::path> levels = campaign_test::CampaignLevelFiles();
  ASSERT_EQ(levels.size(), 14u);
  for (const auto& level : levels) {
    LevelFile file;
    ASSERT_TRUE(file.load(level.u16string())) << level;
    RouteMap map;
    map.load(*file.map(), 1.0f);
    EXPECT_FALSE(map.links().empty()) << level;
    EXPECT_EQ(Narrow(RouteMapProblem(map)), "") << level;
  }
}

// The maps are drawn from the normal levels' roads and spots; a hardcore
// level played on one of them walks those roads and builds on those spots,
// or its units would walk off the drawn road.
TEST_F(CampaignConsistencyTest, EveryLevelOnASharedMapWalksItsRoadsAndStandsOnItsSpots) {
  std::map<std::string, std::pair<std::filesystem::path, std::vector<std::string>>> drawnFrom;
  std::vector<std::filesystem::path> levels = campaign_test::CampaignLevelFiles();
  ASSERT_EQ(levels.size(), 14u);
  // The normal levels first: theirs are the roads the maps show.
  std::ranges::stable_partition(levels,
                                [](const auto& level) { return level.parent_path().filename() == "levels_normal"; });
  int shared = 0;
  for (const auto& level : levels) {
    LevelFile file;
    ASSERT_TRUE(file.load(level.u16string())) << level;
    ASSERT_TRUE(file.levelImageText()) << level;
    const auto [drawn, first] = drawnFrom.try_emplace(*file.levelImageText(), level, GroundOf(file));
    if (first) continue;
    ++shared;
    EXPECT_EQ(GroundOf(file), drawn->second.second) << level << " on the map of " << drawn->second.first;
  }
  EXPECT_EQ(shared, 4) << "each hardcore level is played on a map of the normal levels";
}

// A linked wave starts with the wave it names; one linked to a later wave,
// or to a wave that is itself linked, would wait for a start that never
// comes.
TEST_F(CampaignConsistencyTest, EveryLinkedWaveStartsWithAnEarlierWaveOfItsOwn) {
  const std::vector<std::filesystem::path> levels = campaign_test::CampaignLevelFiles();
  ASSERT_EQ(levels.size(), 14u);
  for (const auto& level : levels) {
    LevelFile file;
    ASSERT_TRUE(file.load(level.u16string())) << level;
    KpWaves waves;
    ASSERT_GT(waves.load(file.child("waves")), 0) << level;
    const std::vector<KpWaveProto*>& list = waves.waves();
    for (std::size_t index = 0; index < list.size(); ++index) {
      const int linked = list[index]->linked;
      if (linked == KpWaveProto::kNotLinked) continue;
      const bool earlier = linked >= 0 && static_cast<std::size_t>(linked) < index;
      EXPECT_TRUE(earlier && list[static_cast<std::size_t>(linked)]->linked == KpWaveProto::kNotLinked)
          << level << " wave " << index << " is linked to wave " << linked
          << ", which is not an earlier wave of its own";
    }
  }
}

TEST_F(CampaignConsistencyTest, TheLogoListNamesTheGuildsLogoAndTheTitleCard) {
  const std::vector<std::string> names = ReadSplashLogoNames(file::ReadTextFile(u"logo/logo.ini"));
  EXPECT_EQ(names, (std::vector<std::string>{"guild_logo.png", "title_card.png"}));
  for (const std::string& name : names)
    EXPECT_TRUE(file::FileManager::Instance()->FileExists(u"logo/" + Wide(name), nullptr, 0, nullptr))
        << "the logo list names the missing \"" << name << "\"";
}

// The texts call things by the names the screens draw and write for them.
// Each word here once named something the player never sees.
TEST_F(CampaignConsistencyTest, TheTextsNameThingsAsTheScreensShowThem) {
  struct Misnomer {
    const char* word;  // with its plural
    const char* shown;
  };
  const Misnomer misnomers[] = {
      {"gem", "the counters and the store call them embers"},
      {"lives", "the hearth's flames count what a leak takes"},
      {"horn", "a Dusk face marks where the next wave comes in"},
      {"gate", "no map draws a gate"},
      {"lamp-post", "towers stand on stone plinths; the lamp-posts are scenery"},
      {"player book", "the profiles' screen names the wardens"},
  };
  const auto namesWord = [](const std::string& text, const std::string& word) {
    const auto isLetter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
      std::size_t end = at + word.size();
      if (end < text.size() && text[end] == 's') ++end;
      if ((at == 0 || !isLetter(text[at - 1])) && (end == text.size() || !isLetter(text[end]))) return true;
    }
    return false;
  };
  std::istringstream lines(file::ReadTextFile(u"kp/strings_en.csv"));
  int texts = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t key = line.find(';');
    if (key == std::string::npos) continue;
    std::string text = line.substr(key + 1, line.find(';', key + 1) - key - 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    ++texts;
    for (const Misnomer& m : misnomers)
      EXPECT_FALSE(namesWord(text, m.word)) << line.substr(0, key) << " says \"" << m.word << "\": " << m.shown;
  }
  EXPECT_GT(texts, 100);
}

// No store stands behind the gems: the offers that would buy from one stay
// off, and the refund of the upgrades and the spells' recharge work without
// it. Where embers run short the ember store is still offered, and it says
// why no pack can be bought.
TEST_F(CampaignConsistencyTest, TheFeatureSwitchesNeedNoStore) {
  struct Switch {
    const char* feature;
    const char* attribute;
    bool on;
  };
  const KpFeatureConfig config(u"kp/config.xml");
  ASSERT_TRUE(config.loaded());
  for (const Switch& s : {
           Switch{"low_life_dialog", "is_active", false},
           Switch{"low_premium_points_dialog", "is_active", true},
           Switch{"reset_premium_points", "is_active", true},
           Switch{"reset_premium_points", "is_free", true},
           Switch{"spell_recharge", "is_active", true},
           Switch{"boost_shop_premium_mode", "is_active", false},
           Switch{"tapjoy", "is_active", false},
       }) {
    EXPECT_NE(config.findFeature(s.feature), nullptr) << "no switch \"" << s.feature << "\"";
    EXPECT_EQ(config.getBool(s.feature, s.attribute), s.on) << s.feature << " " << s.attribute;
  }
}

// Every product the game sells by name: the gem packs, a refill of the
// base's lives and the refund of the bought upgrades, each bought again and
// again.
TEST_F(CampaignConsistencyTest, TheCatalogueSellsEveryProductAsAConsumable) {
  std::vector<std::u16string_view> names(purchase::kGemPackProductNames.begin(), purchase::kGemPackProductNames.end());
  names.insert(names.end(), {u"buy_health", u"reset_premium_points"});
  purchase::PurchaseSystem store;
  store.LoadCatalogue(u"kp/inapp.xml");
  EXPECT_EQ(store.Products().size(), names.size()) << "the catalogue sells other products than the game offers";
  for (const std::u16string_view name : names) {
    const purchase::Product* product = store.FindProduct(name);
    ASSERT_NE(product, nullptr) << "the catalogue lacks \"" << Narrow(name) << "\"";
    EXPECT_EQ(product->type, purchase::kProductConsumable) << Narrow(name);
  }
}

}  // namespace
