#pragma once

#include "Game/Data/KpProtoLibrary.h"
#include "Game/Data/PrototypeSheets.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace fuzz_support {

// The campaign's prototype sheets, read into a library as the map reads
// them, without sprites.
struct CampaignLibrary {
  CampaignLibrary() {
    for (const char* sheet : {"kp/towers_sheet.csv", "kp/units_sheet.csv", "kp/ammo_sheet.csv"})
      CopyCampaignFile(sheet);
    LoadPrototypeSheets(library, {});
    Check(!library.protos().empty(), "the campaign has prototypes");
  }

  KpProtoLibrary library;
};

}  // namespace fuzz_support
