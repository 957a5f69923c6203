/*
 * Loads a level's XML into a document the object owns and keeps a pointer to its "map" root. Every
 * accessor reads under that root and gives null or a default when no load has succeeded. Each
 * failure goes through fail, which stores the reason for error() and logs it.
 */
#include "Game/Data/LevelFile.h"

#include "Core/Base/Format.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/NumberText.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/TextFile.h"

bool LevelFile::load(const base::WString& path) {
  // Everything is reset first, so a failed load never leaves the previous file's map readable.
  // map_ points into document_, so it is cleared before the document is.
  map_ = nullptr;
  error_.clear();
  document_.Clear();
  file::ReadProblem problem = file::ReadProblem::kNone;
  const std::string text = ReadFileToString(path, file::kMostTextBytes, &problem);
  if (problem != file::ReadProblem::kNone) return fail(u"The level file '" + path + u"' " + file::Describe(problem));
  // An empty file is reported on its own, before the parser could give a less clear error.
  if (text.empty()) return fail(u"The level file '" + path + u"' holds no text");
  if (document_.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS)
    return fail(u"The level file '" + path + u"' is not well-formed: " +
                base::ToWide(document_.ErrorStr(), base::kEncodingUtf8));
  map_ = document_.FirstChildElement("map");
  if (!map_) return fail(u"The level file '" + path + u"' has no map element");
  return true;
}

bool LevelFile::fail(const base::WString& why) {
  error_ = why;
  QL_LOG(u"%s\n").AddArg(why);
  return false;
}

const tinyxml2::XMLElement* LevelFile::child(const char* name) const {
  return map_ ? map_->FirstChildElement(name) : nullptr;
}

int LevelFile::budget() const {
  const tinyxml2::XMLElement* budget = child("budget");
  if (!budget) {
    // Only a loaded level logs a missing budget; without a map, the 0 is silent.
    if (map_) QL_LOG(u"The level has no budget; it starts with no money\n");
    return 0;
  }
  const char* text = budget->GetText();
  // A null text reads as empty, and so does not count as a number.
  if (const std::optional<int> money = base::LeadingInt(text ? text : "")) return *money;
  QL_LOG(u"The level's budget '%s' is not a number; it starts with no money\n")
      .AddArg(base::ToWide(text ? text : "", base::kEncodingUtf8));
  return 0;
}

std::optional<std::string> LevelFile::levelImageText() const {
  const tinyxml2::XMLElement* li = child("li");
  const char* text = li ? li->GetText() : nullptr;
  if (!text) return std::nullopt;
  return std::string(text);
}

base::WString LevelFilePath(int difficultyMode, int episodeIndex, int levelIndex) {
  constexpr int kHardcoreMode = 3;
  // For example, mode 3, episode 0 and level 4 give "kp/levels_hardcore/level_01_05.xml". Every
  // other mode gives the normal folder, and %02d pads the indices after adding 1.
  WideFormat path(u"kp/levels_%s/level_%02d_%02d.xml");
  path.AddString(difficultyMode == kHardcoreMode ? u"hardcore" : u"normal")
      .AddInt(episodeIndex + 1)
      .AddInt(levelIndex + 1)
      .Finish();
  return path.Text();
}
