// libFuzzer entry for route caches: the input is the cache beside the
// campaign's first level. A cache that parses writes back to the same
// records, the route builder takes it, and every lane it gives is walked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/Base/TextConversion.h"
#include "Game/Data/LevelFile.h"
#include "Game/Routes/KpRouteBuilder.h"
#include "Game/Routes/RouteCache.h"
#include "Game/Routes/RouteMap.h"
#include "tests/Game/Fuzz/LaneWalk.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

constexpr char kLevel[] = "kp/levels_normal/level_01_01.xml";

// The level's routes, read once.
struct CampaignLevel {
  CampaignLevel() {
    fuzz_support::CopyCampaignFile(kLevel);
    LevelFile file;
    Check(file.load(base::ToWide(kLevel, base::kEncodingUtf8)), "the campaign's first level loads");
    routes.load(*file.map(), 1.0f);
  }

  RouteMap routes;
};

// Whether the records parse; those that do write back to the same records.
bool CheckParse(const std::vector<std::uint8_t>& bytes, std::size_t linkCount) {
  std::vector<RouteCacheRecord> records;
  std::string problem;
  if (!ParseRouteCache(bytes, linkCount, records, problem)) {
    Check(records.empty() && !problem.empty(), "a damaged cache gives no records and says why");
    return false;
  }
  for (const RouteCacheRecord& record : records) Check(record.linkIndex < linkCount, "a record names a link");
  const std::vector<std::uint8_t> written = RouteCacheBytes(records);
  Check(written.size() <= bytes.size(), "a cache writes back no longer than it was read");
  std::vector<RouteCacheRecord> reread;
  Check(ParseRouteCache(written, linkCount, reread, problem) && RouteCacheBytes(reread) == written,
        "a written cache reads back the same");
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const CampaignLevel level;
  const bool parses = CheckParse(std::vector<std::uint8_t>(data, data + size), level.routes.links().size());
  fuzz_support::WriteInput("level.cache", data, size);
  // A level start computes what the cache lacks from the level's curves;
  // only what the cache gives is read here.
  KpRouteBuilder builder;
  Check((builder.readCache(level.routes, u"level.cache") == QL_OK) == parses,
        "the builder takes a cache exactly when it parses");
  fuzz_support::WalkLaneRoutes(builder);
  return 0;
}
