// libFuzzer entry for the play link file "play.url", read as the game reads
// it at exit, before it hands the link to the browser: the link is a part of
// the file's text, on one line, without the blanks around it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/File/TextFile.h"
#include "Game/ShortcutLink.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::WriteInput("play.url", data, size);
  const std::string text = file::ReadTextFile(u"play.url");
  const std::string link = ShortcutLink(text);
  fuzz_support::Check(text.find(link) != std::string::npos, "the link is a part of the file");
  // A carriage return ends a line only before its line feed.
  fuzz_support::Check(link.find('\n') == std::string::npos, "the link is one line");
  fuzz_support::Check(link.empty() || (!IsBlank(link.front()) && !IsBlank(link.back())),
                      "the link has no blanks around it");
  return 0;
}
