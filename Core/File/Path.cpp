/*
 * Pure string helpers over UTF-16 paths that split a path into folder, name and extension, turn
 * separators into '/', collapse dot segments and check that a relative path never climbs above its
 * start. None of them touches the file system; each returns a new string or a flag. NameStart is
 * the shared split point: the folder helpers keep what lies before it, the name helpers what lies
 * after it, so both agree on where a name begins for either separator.
 */
#include "Core/File/Path.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace file {

namespace {

constexpr const char16_t* kSeparators = u"/\\";

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Index just after the last separator; 0 when there is none.
std::size_t NameStart(const base::WString& path) {
  const auto last = path.find_last_of(kSeparators);
  // For "a/b/c.png" the last separator is at 3, so the name starts at 4.
  return last == base::WString::npos ? 0 : last + 1;
}

bool HasDrive(const base::WString& path) {
  return path.size() >= 2 && path[1] == u':' &&
         ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

}  // namespace

base::WString ToForwardSlashes(const base::WString& path) {
  base::WString forward = path;
  std::replace(forward.begin(), forward.end(), u'\\', u'/');
  return forward;
}

base::WString NormalizeFolder(const base::WString& path) {
  base::WString folder = StripTrailingSlashes(ToForwardSlashes(path));
  if (folder.empty()) return {};
  return folder + u'/';
}

base::WString GetFolder(const base::WString& path) { return path.substr(0, NameStart(path)); }

base::WString GetFolderWithoutDrive(const base::WString& path) {
  if (!HasDrive(path)) return GetFolder(path);
  // "C:" alone or "C:name" has no separator after the drive and so no folder; for "C:/a/b.png" the
  // drive is cut off and GetFolder of "/a/b.png" gives "/a/".
  if (path.size() < 3 || !IsSeparator(path[2])) return {};
  return GetFolder(path.substr(2));
}

base::WString GetFileName(const base::WString& path) { return path.substr(NameStart(path)); }

base::WString GetExtension(const base::WString& path) {
  const auto dot = path.find_last_of(u'.');
  // A dot only marks an extension inside the name: in "a.b/c" the dot sits at 1, before the name
  // start 4, so the result is empty.
  if (dot == base::WString::npos || dot < NameStart(path)) return {};
  return path.substr(dot);
}

base::WString GetNameWithoutExtension(const base::WString& path) {
  const base::WString name = GetFileName(path);
  // With no dot, find_last_of gives npos and substr(0, npos) keeps the whole name; a name that is
  // only an extension, such as ".cfg", gives "".
  return name.substr(0, name.find_last_of(u'.'));
}

base::WString StripTrailingSlashes(const base::WString& path) {
  const auto last = path.find_last_not_of(kSeparators);
  // An empty path, or one made only of separators, has no such character and gives an empty
  // result.
  return last == base::WString::npos ? base::WString() : path.substr(0, last + 1);
}

base::WString CollapseDotSegments(const base::WString& path) {
  const base::WString forward = ToForwardSlashes(path);
  std::vector<base::WString> segments;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = forward.find(u'/', start);
    // For the last segment the length is npos, which makes substr take the rest of the string; a
    // leading or doubled '/' yields an empty segment, which keeps that separator in the output.
    const base::WString segment = forward.substr(start, end == base::WString::npos ? end : end - start);
    if (segment == u"..") {
      // A ".." after an empty segment (the root) or after a kept ".." is pushed rather than
      // popping it. Example: "../a/../b" pushes "..", pushes "a", pops it for the second "..",
      // then pushes "b", giving "../b".
      if (!segments.empty() && !segments.back().empty() && segments.back() != u"..")
        segments.pop_back();
      else
        segments.push_back(segment);
    } else if (segment != u".") {
      segments.push_back(segment);
    }
    if (end == base::WString::npos) break;
    start = end + 1;
  }
  base::WString collapsed;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) collapsed += u'/';
    collapsed += segments[i];
  }
  return collapsed;
}

bool StaysInside(const base::WString& path) {
  if ((!path.empty() && IsSeparator(path[0])) || HasDrive(path)) return false;
  int depth = 0;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find_first_of(kSeparators, start);
    // When end is npos, end - start exceeds the remaining length, so the view runs to the end of
    // the path.
    const std::u16string_view segment = std::u16string_view(path).substr(start, end - start);
    if (segment == u"..") {
      // For "x/../.." the depth goes 1, 0, then -1, and the path is refused at the second "..".
      if (--depth < 0) return false;
    } else if (!segment.empty() && segment != u".") {
      ++depth;
    }
    if (end == base::WString::npos) return true;
    start = end + 1;
  }
}

}  // namespace file
