/*
 * Gathers the towers, units and ammo sheets into one XML document and reloads the prototype
 * library from it. Row problems go to the caller's collector, or to a local one made for this
 * call.
 */
#include "Game/Data/PrototypeSheets.h"

#include <tinyxml2.h>

#include "Game/Data/ConvertCsvToXml.h"
#include "Game/Data/DataProblems.h"
#include "Game/Data/KpProtoLibrary.h"

void LoadPrototypeSheets(KpProtoLibrary& library, const ProtoReading& reading) {
  tinyxml2::XMLDocument document;
  tinyxml2::XMLElement* data = document.NewElement("data");
  document.InsertEndChild(data);
  const std::pair<const char*, const char16_t*> sheets[] = {
      {"towers", kTowersSheetPath}, {"units", kUnitsSheetPath}, {"ammo", kAmmoSheetPath}};
  std::optional<KpProtoLibrary::LongRow> longRow;
  for (const auto& [name, path] : sheets) {
    tinyxml2::XMLElement* sheet = document.NewElement(name);
    // Sheets are converted in towers, units, ammo order, and only the first line number any of
    // them returns is recorded.
    if (const std::optional<int> line = ConvertCsvToXml(path, *sheet); line && !longRow) longRow = {path, *line};
    data->InsertEndChild(sheet);
  }
  // The library is emptied before longRow is set, so the recorded line belongs to this load.
  library.clear();
  library.longRow = longRow;
  // With a caller's collector the problems go there; otherwise a copy of reading points at a local
  // DataProblems labelled "prototype sheets".
  if (reading.problems) {
    library.load(*data, reading);
    return;
  }
  DataProblems problems("prototype sheets");
  ProtoReading noting = reading;
  noting.problems = &problems;
  library.load(*data, noting);
}
