// libFuzzer entry for the logo list "logo/logo.ini", read as the splash
// screens read it: every image name it gives is a name, without the blanks,
// line ends and separators of the list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/File/TextFile.h"
#include "Game/Screens/KpSplashScreens.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("logo/logo.ini", data, size);
  const std::vector<std::string> names = ReadSplashLogoNames(file::ReadTextFile(u"logo/logo.ini"));
  for (const std::string& name : names) {
    fuzz_support::Check(!name.empty() && name.find_first_of(" \r\n;,") == std::string::npos,
                        "an image name is a name alone");
  }
  return 0;
}
