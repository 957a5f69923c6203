/*
 * A LogMessage makes one LogEntry for each HTML output and each plain output of the log, and each
 * entry holds its own copy of the format. AddDiv styles the HTML entries, and each AddArg feeds
 * the next directive of every entry, so arguments must follow the order of the directives. Nothing
 * is written until the destructor, which finishes each format and writes prefix, text and suffix
 * to that entry's output, escaping the text for HTML entries.
 */
#include "Core/Base/LogMessage.h"

#include <algorithm>

#include "Core/Base/Log.h"

namespace base {

namespace {

constexpr std::size_t kSourceFileLength = 256;
constexpr std::size_t kBuildTimeLength = 256;
constexpr std::size_t kFunctionLength = 2048;

// Reads at most length characters, stopping at the first NUL, so a 300-character path keeps 256. A
// null pointer gives an empty string.
std::string Capped(const char* text, std::size_t length) {
  if (!text) return {};
  return std::string(text, std::find(text, text + length, '\0'));
}

}  // namespace

LogEntry::LogEntry(const WString& text, LogOutput& target, bool isHtml, const char* source, const char* built,
                   const char* signature, int sourceLine)
    : format(text),
      output(target),
      html(isHtml),
      sourceFile(Capped(source, kSourceFileLength)),
      buildTime(Capped(built, kBuildTimeLength)),
      function(Capped(signature, kFunctionLength)),
      line(sourceLine) {}

LogMessage::LogMessage(Log& log, const WString& format, const char* sourceFile, const char* buildTime,
                       const char* function, int line) {
  // HTML outputs come first, so they are written before the plain ones.
  for (const auto& output : log.HtmlOutputs())
    entries_.push_back(std::make_unique<LogEntry>(format, *output, true, sourceFile, buildTime, function, line));
  for (const auto& output : log.PlainOutputs())
    entries_.push_back(std::make_unique<LogEntry>(format, *output, false, sourceFile, buildTime, function, line));
}

LogMessage::~LogMessage() {
  for (const auto& entry : entries_) {
    entry->format.Finish();
    const WString& text = entry->format.Text();
    // The text is escaped after formatting, so arguments are escaped too, while the div prefix and
    // suffix are not.
    entry->output.Write(entry->prefix + (entry->html ? EscapeHtml(text) : text) + entry->suffix);
  }
}

LogMessage& LogMessage::AddDiv(const LogDiv& style) {
  for (const auto& entry : entries_) {
    if (!entry->html) continue;
    // Each style replaces the prefix and puts its suffix in front of any suffix already there.
    entry->prefix = style.prefix;
    entry->suffix = style.suffix + entry->suffix;
  }
  return *this;
}

template <class Feed>
LogMessage& LogMessage::ForEachEntry(Feed feed) {
  for (const auto& entry : entries_) feed(entry->format);
  return *this;
}

LogMessage& LogMessage::AddArg(int value) {
  return ForEachEntry([value](WideFormat& format) { format.AddInt(value); });
}

LogMessage& LogMessage::AddArg(unsigned value) {
  return ForEachEntry([value](WideFormat& format) { format.AddUInt(value); });
}

LogMessage& LogMessage::AddArg(float value) {
  return ForEachEntry([value](WideFormat& format) { format.AddFloat(value); });
}

LogMessage& LogMessage::AddArg(const WString& value) {
  return ForEachEntry([&value](WideFormat& format) { format.AddString(value); });
}

WString EscapeHtml(const WString& text) {
  WString escaped;
  escaped.reserve(text.size());
  // Only &, < and > are replaced; quotes pass through unchanged.
  for (const char16_t c : text) {
    switch (c) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

WString EscapeTerminal(const WString& text) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  WString escaped;
  escaped.reserve(text.size());
  for (const char16_t c : text) {
    const bool control = (c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7F && c <= 0x9F);
    if (!control) {
      escaped += c;
      continue;
    }
    escaped += u"\\u00";
    escaped += kDigits[c >> 4];
    escaped += kDigits[c & 0xF];
  }
  return escaped;
}

}  // namespace base
