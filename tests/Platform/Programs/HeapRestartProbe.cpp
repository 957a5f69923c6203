// The huge-page restart alone, for the tests that run it with privileges: it
// writes a line each time it starts and, once it goes on, how it runs.
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Platform/HugePages.h"

namespace {

void Say(const std::string& line) {
  const std::string text = line + "\n";
  if (write(STDOUT_FILENO, text.data(), text.size()) < 0) std::_Exit(2);
}

}  // namespace

int main(int, char** argv) {
  Say("start");
  platform::RestartWithHugePageHeap(argv);
  const char* settings = std::getenv("GLIBC_TUNABLES");
  Say(std::string("settings ") + (settings ? settings : ""));
  Say(std::string("marked ") + (std::getenv("LF_RESTARTED_FOR_HUGE_PAGES") ? "yes" : "no"));
  Say(std::string("secure ") + (getauxval(AT_SECURE) != 0 ? "yes" : "no"));
  return 0;
}
