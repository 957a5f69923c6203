#pragma once

#include <optional>
#include <string>

namespace platform {

// The file this program's code was loaded from. It is the process's
// executable (/proc/self/exe) when the program is started itself; started
// through the dynamic loader the executable is the loader, and under valgrind
// it is valgrind's tool, while the program's code still comes from its file.
struct ProgramFile {
  std::string path;
};

std::optional<ProgramFile> ThisProgramFile();

}  // namespace platform
