/*
 * Tests the path string helpers against a table of inputs and expected outputs; each row carries
 * the helper's name so that a failure says which one. StaysInside has its own table, since it
 * answers true or false instead of a path.
 */
#include "Core/File/Path.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Core/Base/TextConversion.h"

namespace {

struct PathCase {
  const char* function;
  // Every helper in the table takes and returns a WString, so a plain function pointer calls any
  // of them.
  base::WString (*apply)(const base::WString&);
  const char16_t* input;
  const char16_t* expected;
};

TEST(PathTest, PathFunctions) {
  // Some rows worth noting. Trailing slashes collapse to one, and an input of only slashes becomes
  // empty. GetFolder keeps backslashes as given. A drive is stripped only as a letter and colon at
  // the start, so "12:00/log" and "/srv/a:b/c" keep their colons. The extension comes from the
  // last dot of the file name alone. CollapseDotSegments turns backslashes into slashes, keeps a
  // leading ".." with nothing before it to cancel, leaves "/../a" unchanged and turns "a/.." into
  // an empty path.
  const PathCase cases[] = {
      {"NormalizeFolder", file::NormalizeFolder, u"a\\b", u"a/b/"},
      {"NormalizeFolder", file::NormalizeFolder, u"a/b///", u"a/b/"},
      {"NormalizeFolder", file::NormalizeFolder, u"///", u""},
      {"NormalizeFolder", file::NormalizeFolder, u"/home/x", u"/home/x/"},
      {"ToForwardSlashes", file::ToForwardSlashes, u"a\\b\\c", u"a/b/c"},
      {"GetFolder", file::GetFolder, u"/usr/bin/game", u"/usr/bin/"},
      {"GetFolder", file::GetFolder, u"kp\\data\\x.png", u"kp\\data\\"},
      {"GetFolder", file::GetFolder, u"name", u""},
      {"GetFolderWithoutDrive", file::GetFolderWithoutDrive, u"C:\\games\\x.exe", u"\\games\\"},
      {"GetFolderWithoutDrive", file::GetFolderWithoutDrive, u"C:x.exe", u""},
      {"GetFolderWithoutDrive", file::GetFolderWithoutDrive, u"/srv/a:b/c", u"/srv/a:b/"},
      {"GetFolderWithoutDrive", file::GetFolderWithoutDrive, u"12:00/log", u"12:00/"},
      {"GetFileName", file::GetFileName, u"x/y.png", u"y.png"},
      {"GetFileName", file::GetFileName, u"plain", u"plain"},
      {"GetExtension", file::GetExtension, u"x/y.png", u".png"},
      {"GetExtension", file::GetExtension, u"x.dir/file", u""},
      {"GetExtension", file::GetExtension, u"a.tar.gz", u".gz"},
      {"GetNameWithoutExtension", file::GetNameWithoutExtension, u"x/y.png", u"y"},
      {"GetNameWithoutExtension", file::GetNameWithoutExtension, u"x.dir/file", u"file"},
      {"StripTrailingSlashes", file::StripTrailingSlashes, u"a/b/\\/", u"a/b"},
      {"StripTrailingSlashes", file::StripTrailingSlashes, u"//", u""},
      {"StripTrailingSlashes", file::StripTrailingSlashes, u"a/b", u"a/b"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"kp/units/t1/../../data/x.png", u"kp/data/x.png"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"a/./b\\..\\c", u"a/c"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"../a/../../b", u"../../b"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"/../a", u"/../a"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"menu/sheet.png", u"menu/sheet.png"},
      {"CollapseDotSegments", file::CollapseDotSegments, u"a/..", u""},
  };
  // The helper's name goes into the failure message, since many rows share one check.
  for (const auto& c : cases) EXPECT_EQ(c.apply(c.input), c.expected) << c.function;
}

// Paths named by data files are opened from the data folder; one that leaves
// it could open any file of the player's.
TEST(PathTest, StaysInsideRefusesAbsolutePathsAndClimbsAboveTheStart) {
  // Relative paths whose ".." never climbs above the start count as inside, and so does the empty
  // path. Paths that start with a slash, a backslash or a drive letter are refused, and so is any
  // climb above the start, even when written with doubled slashes or backslashes.
  const std::pair<const char16_t*, bool> cases[] = {
      {u"kp/data/icon.png", true},
      {u"kp/a/../b.png", true},
      {u"./kp/./b.png", true},
      {u"kp//b.png", true},
      {u"", true},
      {u"/etc/passwd", false},
      {u"\\server\\x.png", false},
      {u"C:\\x.png", false},
      {u"../x.png", false},
      {u"kp/../../x.png", false},
      {u"kp//..//..//x.png", false},
      {u"kp\\..\\..\\x.png", false},
  };
  for (const auto& [path, inside] : cases)
    EXPECT_EQ(file::StaysInside(path), inside) << base::ToNarrow(path, base::kEncodingUtf8);
}

}  // namespace
