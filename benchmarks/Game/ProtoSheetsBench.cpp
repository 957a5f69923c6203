/*
 * Times turning a generated semicolon-separated tower sheet into XML, and that conversion plus
 * loading the XML into a KpProtoLibrary, at 1000, 10000 and 100000 rows, with the complexity
 * fitted over the sizes.
 */
#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <string>

#include "Game/Data/ConvertCsvToXml.h"
#include "Game/Data/KpProtoLibrary.h"

namespace {

// A sheet of the campaign's shape: top-level rows, each with two tiers.
std::string Sheet(int rows) {
  std::string text = "id;parent;type;levelid;require;psd;cost;r;strength;cooldown;speed;ammoid;air;addons;fillColor\n";
  for (int row = 0; row < rows; ++row) {
    // Rows group in threes under the first of each: row 7 gets top 6, parent 6 and levelid 1,
    // while row 6 gets parent -1 and levelid 0.
    const int top = row / 3 * 3;
    const std::string parent = row == top ? "-1" : std::to_string(top);
    text += std::to_string(row) + ";" + parent + ";1;" + std::to_string(row - top) +
            ";0;t_wick;70,5;300;16;0,5;450;2001;1;aim/air;ff102030\n";
  }
  return text;
}

void BM_SheetToXml(benchmark::State& state) {
  const std::string text = Sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh document each iteration, so every conversion fills an empty element.
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* towers = document.NewElement("towers");
    document.InsertEndChild(towers);
    ConvertCsvTextToXml(text, "towers", *towers);
    benchmark::DoNotOptimize(towers->FirstChild());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SheetToXml)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SheetToLibrary(benchmark::State& state) {
  const std::string text = Sheet(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    tinyxml2::XMLDocument document;
    // The library loads from the data element, with the converted towers as its child.
    tinyxml2::XMLElement* data = document.NewElement("data");
    document.InsertEndChild(data);
    tinyxml2::XMLElement* towers = document.NewElement("towers");
    data->InsertEndChild(towers);
    ConvertCsvTextToXml(text, "towers", *towers);
    KpProtoLibrary library;
    library.load(*data, {});
    benchmark::DoNotOptimize(library.find(0));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SheetToLibrary)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
