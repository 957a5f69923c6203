/*
 * Builds the XML text of route maps for tests and loads it into a RouteMap, and supplies a fixture
 * that records everything the main log is told.
 */
#pragma once

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Game/Routes/RouteMap.h"
#include "tests/Support/RecordingLogOutput.h"

namespace route_test {

// Loads a level's map element, given as the text of its "points" and
// "links" children, into the route map.
inline void LoadMap(RouteMap& map, const std::string& points, const std::string& links) {
  tinyxml2::XMLDocument document;
  const std::string text = "<map><points>" + points + "</points><links>" + links + "</links></map>";
  // ASSERT_EQ here returns only from LoadMap, so the test goes on with the map left unloaded after
  // a failed fatal check.
  ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
  map.load(*document.RootElement(), 1.0f);
}

// std::to_string writes floats with six decimals, so 100 becomes "100.000000" in the attribute.
inline std::string Point(int id, float x, float y, const std::string& properties = {}) {
  return "<point id='" + std::to_string(id) + "' x='" + std::to_string(x) + "' y='" + std::to_string(y) + "'>" +
         properties + "</point>";
}

inline std::string Link(int from, int to, float anchorX, float anchorY) {
  return "<link sid='" + std::to_string(from) + "' eid='" + std::to_string(to) + "' anchor_x='" +
         std::to_string(anchorX) + "' anchor_y='" + std::to_string(anchorY) + "'/>";
}

inline std::string Spawn() { return "<p name='spawn' value='1'/>"; }
inline std::string Goal() { return "<p name='goal' value='1'/>"; }

// Keeps what the log is told during the test.
class LoggingTest : public testing::Test {
 protected:
  LoggingTest() { base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_)); }
  // The destructor body runs before log_ is destroyed, so the singletons are shut down while the
  // recording output's vector still exists.
  ~LoggingTest() override { SingletonRegistry::Shutdown(); }

  // Matches a substring anywhere in any recorded line.
  bool Logged(const std::u16string& text) const {
    for (const auto& line : log_)
      if (line.find(text) != std::u16string::npos) return true;
    return false;
  }

  std::vector<base::WString> log_;
};

}  // namespace route_test
