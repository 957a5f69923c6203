/*
 * Owns all prototypes read from the three sheets, indexes them by id for lookup, and keeps a set
 * of the ids that came from the units sheet.
 */
#include "Game/Data/KpProtoLibrary.h"

#include <tinyxml2.h>

#include <string_view>

void KpProtoLibrary::load(const tinyxml2::XMLElement& data, const ProtoReading& reading) {
  for (const char* sheet : {"units", "towers", "ammo"}) {
    const tinyxml2::XMLElement* rows = data.FirstChildElement(sheet);
    if (!rows) continue;
    for (const tinyxml2::XMLElement* row = rows->FirstChildElement(); row; row = row->NextSiblingElement()) {
      protos_.push_back(std::make_unique<KpProto>());
      protos_.back()->loadFromXML(*row, true, reading);
      index(*protos_.back());
      // Only units-sheet rows and their tiers enter unitIds_; towers and ammunition are indexed
      // for find alone.
      if (std::string_view(sheet) != "units") continue;
      unitIds_.insert(protos_.back()->id);
      for (const std::unique_ptr<KpProto>& tier : protos_.back()->children.list) unitIds_.insert(tier->id);
    }
  }
}

void KpProtoLibrary::index(const KpProto& proto) {
  // The first entry for an id stays: it is what a walk over the list in
  // order, each prototype before its tiers, finds first.
  byId_.emplace(proto.id, &proto);
  for (const std::unique_ptr<KpProto>& tier : proto.children.list) byId_.emplace(tier->id, tier.get());
}

void KpProtoLibrary::clear() {
  longRow.reset();
  // The index maps are emptied before protos_ frees the prototypes they point at.
  byId_.clear();
  unitIds_.clear();
  protos_.clear();
}

const KpProto* KpProtoLibrary::find(int id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}
