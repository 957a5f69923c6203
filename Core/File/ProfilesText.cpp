#include "Core/File/ProfilesText.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace file {

namespace {

// Writes a carriage return as a character reference: written as it is, the
// reader takes it for a line feed, and a value holding one would stop every
// save as a file that does not read back.
class ProfilesPrinter : public tinyxml2::XMLPrinter {
 public:
  explicit ProfilesPrinter(ProfilesLayout layout) : XMLPrinter(nullptr, layout == ProfilesLayout::kCompact) {}

 protected:
  using XMLPrinter::Write;
  void Write(const char* data, std::size_t size) override {
    const char* const end = data + size;
    for (const char* run = data; run != end;) {
      const char* const carriageReturn = std::find(run, end, '\r');
      if (carriageReturn != run) XMLPrinter::Write(run, static_cast<std::size_t>(carriageReturn - run));
      if (carriageReturn == end) break;
      XMLPrinter::Write(kCarriageReturn, sizeof(kCarriageReturn) - 1);
      run = carriageReturn + 1;
    }
  }
  void Putc(char ch) override {
    if (ch == '\r')
      XMLPrinter::Write(kCarriageReturn, sizeof(kCarriageReturn) - 1);
    else
      XMLPrinter::Putc(ch);
  }

 private:
  static constexpr char kCarriageReturn[] = "&#13;";
};

bool IsSkippedByTheReader(const tinyxml2::XMLText& text) {
  if (text.CData()) return false;
  const std::string_view value(text.Value());
  return std::all_of(value.begin(), value.end(), tinyxml2::XMLUtil::IsWhiteSpace);
}

// The reader takes text beside the root, yet refuses some of it once printed
// back; it never holds a profile.
void DropTextOutsideTheRoot(tinyxml2::XMLDocument& document) {
  for (tinyxml2::XMLNode* node = document.FirstChild(); node;) {
    tinyxml2::XMLNode* next = node->NextSibling();
    if (node->ToText()) document.DeleteNode(node);
    node = next;
  }
}

}  // namespace

void KeepWhatReadsBack(tinyxml2::XMLDocument& document) {
  DropTextOutsideTheRoot(document);
  std::vector<tinyxml2::XMLElement*> open;
  for (tinyxml2::XMLElement* element = document.FirstChildElement(); element; element = element->NextSiblingElement())
    open.push_back(element);
  while (!open.empty()) {
    tinyxml2::XMLElement* element = open.back();
    open.pop_back();
    for (tinyxml2::XMLNode* node = element->FirstChild(); node;) {
      tinyxml2::XMLNode* next = node->NextSibling();
      if (const tinyxml2::XMLText* text = node->ToText(); text && IsSkippedByTheReader(*text)) {
        element->DeleteChild(node);
      } else if (tinyxml2::XMLElement* child = node->ToElement()) {
        open.push_back(child);
      }
      node = next;
    }
  }
}

std::string PrintProfiles(const tinyxml2::XMLDocument& document, ProfilesLayout layout) {
  ProfilesPrinter printer(layout);
  document.Print(&printer);
  return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

bool ReadsBackTheSame(const std::string& text, ProfilesLayout layout) {
  tinyxml2::XMLDocument reread;
  if (reread.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS ||
      !reread.FirstChildElement(kProfilesRootElement))
    return false;
  return PrintProfiles(reread, layout) == text;
}

}  // namespace file
