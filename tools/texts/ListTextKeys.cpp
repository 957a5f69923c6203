// Writes the keys of the game's table of texts, read as the game reads it,
// as C++ string literals, one a line: built into the program, they are the
// keys its screens, levels, towers, units and lessons were written to ask
// the table for, so that a start can tell a table that lost some.
// list_text_keys <table> <output>

#include <cstdio>
#include <fstream>
#include <string>

#include "Core/Base/TextConversion.h"
#include "Game/Data/LocalStrings.h"

namespace {

// Letters, digits and '_' as they are; anything else by its code unit in a
// literal of its own, so that no key can end the literal, form another
// escape or run into the next character (adjacent literals join).
std::string Literal(const base::WString& key) {
  std::string literal = "u\"";
  for (const char16_t unit : key) {
    const bool plain = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') ||
                       (unit >= u'0' && unit <= u'9') || unit == u'_';
    if (plain) {
      literal += static_cast<char>(unit);
    } else {
      char escaped[16];
      std::snprintf(escaped, sizeof escaped, "\" u\"\\x%04X\" u\"", static_cast<unsigned>(unit));
      literal += escaped;
    }
  }
  return literal + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: list_text_keys <table> <output>\n");
    return 2;
  }
  LocalStrings strings;
  strings.load(base::ToWide(argv[1], base::kEncodingUtf8));
  if (strings.textsRead() == 0 || !strings.holdsText()) {
    std::fprintf(stderr, "list_text_keys: %s holds no table of texts\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "// Written by tools/texts from the table of texts; not to be edited.\n";
  for (const base::WString& key : strings.keys()) out << Literal(key) << ",\n";
  return out.good() ? 0 : 1;
}
