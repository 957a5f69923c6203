#pragma once

#include <tinyxml2.h>

#include <string>

namespace file {

inline constexpr char kProfilesRootElement[] = "Profiles";

// How a save lays the profiles out: indented for whoever reads the file, or
// compact where the indentation would take the file past what a start reads.
enum class ProfilesLayout { kIndented, kCompact };

// Takes out of a document that was read what the reader would not keep from
// the text a save writes of it, so that every document that loads also saves:
// text beside the root, and text that is empty (cut at a character
// reference to zero) or only white space (written as references), which the
// reader skips between nodes.
void KeepWhatReadsBack(tinyxml2::XMLDocument& document);

// The text a save writes of the document.
std::string PrintProfiles(const tinyxml2::XMLDocument& document, ProfilesLayout layout);

// Whether the text reads as a profiles document that prints back as the same
// text: a file that does not is moved aside as damaged at the next start,
// taking every profile with it.
bool ReadsBackTheSame(const std::string& text, ProfilesLayout layout);

}  // namespace file
