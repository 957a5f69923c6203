#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Core/Base/Log.h"
#include "Core/Base/SingletonRegistry.h"
#include "Core/Base/WString.h"
#include "tests/Support/DataRoot.h"
#include "tests/Support/RecordingLogOutput.h"

namespace screens_test {

// One layer of a test layout; index -1 leaves the layer's index to its
// place in the list.
struct LayoutLayer {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int index = -1;
};

// Screens read their layouts from the current folder, which is a fresh data
// root of the test's own small layer folders; the log is kept to be read.
class ScreenLayoutFixture : public ::testing::Test {
 protected:
  ScreenLayoutFixture() { base::MainLog::Instance()->AddOutput(new testing_support::RecordingLogOutput(log_)); }
  ~ScreenLayoutFixture() override { SingletonRegistry::Shutdown(); }

  // "<folder>/layers.xml" listing the layers in order, without images.
  void WriteLayout(std::string_view folder, const std::vector<LayoutLayer>& layers) const {
    std::string xml = "<Layers>";
    for (const LayoutLayer& layer : layers) {
      xml += "<Layer name=\"" + layer.name + "\" x=\"" + std::to_string(layer.x) + "\" y=\"" + std::to_string(layer.y) +
             "\" width=\"" + std::to_string(layer.width) + "\" height=\"" + std::to_string(layer.height) + "\"";
      if (layer.index >= 0) xml += " ind=\"" + std::to_string(layer.index) + "\"";
      xml += "/>";
    }
    root_.WriteFile(std::string(folder) + "/layers.xml", xml + "</Layers>");
  }

  bool Logged(std::u16string_view text) const {
    return std::any_of(log_.begin(), log_.end(),
                       [&](const base::WString& line) { return line.find(text) != base::WString::npos; });
  }

  testing_support::DataRoot root_;
  // Outlives the log, which writes its last line when the services go.
  std::vector<base::WString> log_;
};

}  // namespace screens_test
