/*
 * Keeps every player profile in one tinyxml2 document held by the Profiles singleton, loaded from
 * and saved to the per-user folder. Load resets all state, reads the file or moves aside whatever
 * under that name cannot be taken, falls back to the last good copy, then gives distinct names to
 * profiles whose stored names read differently and selects a current profile. Save prints the
 * document, indented or else compact, checks that the text reads back byte for byte, and writes it
 * atomically while the replaced file becomes the last good copy; each outcome is kept for callers
 * to query. SetCurrentProfile and DeleteProfile load first when nothing is loaded, and the
 * destructor saves at exit unless another instance was already running.
 */
#include "Core/File/Profiles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Core/Base/FileStream.h"
#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Base/Utf.h"
#include "Core/File/AtomicWrite.h"
#include "Core/File/FileManager.h"
#include "Core/File/ProfilesText.h"
#include "Core/File/UserDataFileContainer.h"

namespace file {

namespace {

constexpr char kProfileElement[] = "Profile";
constexpr char kNameAttribute[] = "name";
constexpr char kCurrentAttribute[] = "currentProfile";

// The XML library's own codes, which a save returns.
constexpr auto kSaved = static_cast<QLResultEnum>(tinyxml2::XML_SUCCESS);
// Returned for every failed save whatever its cause; GetSaveFailure carries the cause.
constexpr auto kSaveFailed = static_cast<QLResultEnum>(tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED);
// Damaged files kept aside beyond this many are not worth another search.
constexpr int kMostKeptAside = 1000;

base::WString InTheFolder(const base::WString& name) { return UserDataFileContainer::Instance()->GetRootPath() + name; }

base::WString ProfilesPath() { return InTheFolder(kProfilesFileName); }

// XML holds none of them as written: most are not XML at all, and the reader
// takes a carriage return for a line feed. Nobody types one into a name, and
// no screen shows one.
bool IsControlOrNonCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE || c == 0xFFFF; }

// What a stored name reads as: U+FFFD for each byte that is not UTF-8, and
// without its control characters, as the screens show it.
base::WString ReadName(const char* stored) {
  base::WString name = base::ToWide(stored, base::kEncodingUtf8);
  std::erase_if(name, IsControlOrNonCharacter);
  return name;
}

// A null name counts as stored as read, since it reads as "" either way. Otherwise the reading is
// turned back into UTF-8 and compared: "A\x01B" reads as "AB", which narrows to "AB" and differs
// from the stored bytes.
bool IsStoredAsRead(const char* name) { return !name || base::ToNarrow(ReadName(name), base::kEncodingUtf8) == name; }

base::WString NameOf(const tinyxml2::XMLElement* profile) {
  const char* name = profile->Attribute(kNameAttribute);
  return name ? ReadName(name) : base::WString();
}

void SetName(tinyxml2::XMLElement* element, const char* attribute, const base::WString& name) {
  element->SetAttribute(attribute, base::ToNarrow(name, base::kEncodingUtf8).c_str());
}

enum class FileRead { kRead, kUnreadable, kTooLarge };

// The whole file into text. A file that cannot be opened or read whole says
// nothing about what it holds; one beyond Profiles::kMostBytes is not read.
FileRead ReadWholeFile(const base::WString& name, std::string& text) {
  const std::unique_ptr<base::Stream> stream(UserDataFileContainer::Instance()->OpenStream(name));
  if (!stream) return FileRead::kUnreadable;
  const std::uint64_t size = stream->GetSize();
  if (size > Profiles::kMostBytes) return FileRead::kTooLarge;
  text.assign(size, '\0');
  // The cast cannot truncate: size was just checked against kMostBytes, 1 MiB.
  const auto bytes = static_cast<std::uint32_t>(size);
  // A short read leaves the text incomplete, so it is reported unreadable rather than parsed as
  // damage.
  return stream->Read(text.data(), bytes) == bytes ? FileRead::kRead : FileRead::kUnreadable;
}

// Earlier damaged files stay: each may be the only copy of someone's progress.
std::optional<base::WString> FreeAsideName(const base::WString& path) {
  FileManager* files = FileManager::Instance();
  // Tries "path.corrupt", then "path.corrupt.2" up to "path.corrupt.1000"; number 1 takes no
  // suffix.
  for (int number = 1; number <= kMostKeptAside; ++number) {
    base::WString aside = path + u".corrupt";
    if (number > 1) aside += u"." + base::ToWide(std::to_string(number), base::kEncodingUtf8);
    // EntryExists rather than FileExists, so a folder or link already under a candidate name is
    // passed over too.
    if (!files->EntryExists(aside)) return aside;
  }
  return std::nullopt;
}

// A folder, a pipe, a device, or a link to one or to nothing.
bool IsNotAFile(const base::WString& path) {
  FileManager* files = FileManager::Instance();
  // True only when something is there and it is not a regular file; a path with nothing at it
  // gives false.
  return files->EntryExists(path) && !files->FileExists(path, nullptr, 0, nullptr);
}

// As the log says it after the file's path.
const char16_t* Why(ProfilesSetAside::Reason reason) {
  switch (reason) {
    case ProfilesSetAside::Reason::kDamaged: return u"are damaged";
    case ProfilesSetAside::Reason::kTooLarge: return u"are too large";
    case ProfilesSetAside::Reason::kNotAFile: return u"are not a file";
    case ProfilesSetAside::Reason::kUnreadable: return u"cannot be read";
  }
  return u"";
}

SaveFailure::Cause CauseOf(platform::FileErrorKind kind) {
  switch (kind) {
    case platform::FileErrorKind::kNoRoom: return SaveFailure::Cause::kNoRoom;
    case platform::FileErrorKind::kReadOnly: return SaveFailure::Cause::kReadOnly;
    case platform::FileErrorKind::kNotAFolder: return SaveFailure::Cause::kNotAFolder;
    case platform::FileErrorKind::kMissing: return SaveFailure::Cause::kFolderMissing;
    case platform::FileErrorKind::kNone:
    case platform::FileErrorKind::kOther: break;
  }
  // kNone can arrive when the write failed without a system error; it and kOther both become
  // kOther, whose description says what happened.
  return SaveFailure::Cause::kOther;
}

}  // namespace

Profiles::~Profiles() {
  // With no document nothing was loaded, so there is nothing to keep.
  if (document_ && !alreadyRunning_) base::IgnoreResult(Save(), "nobody is left to tell at exit; the log has it");
}

std::vector<base::SingletoneBase*> Profiles::GetDependencies() {
  std::vector<base::SingletoneBase*> dependencies{UserDataFileContainer::Instance()};
  // The save at exit may have a failure to report.
  if (base::MainLog* log = base::MainLog::Existing()) dependencies.push_back(log);
  return dependencies;
}

void Profiles::Load() {
  // Replacing the document frees every element, so root_ and current_, which point into it, are
  // cleared with it; a second Load starts from nothing.
  document_ = std::make_unique<tinyxml2::XMLDocument>();
  root_ = current_ = nullptr;
  saveBlocked_ = false;
  setAside_.reset();

  // A regular file is read; something there that is not a file is moved aside; nothing at all is a
  // first start and reads no copy.
  if (UserDataFileContainer::Instance()->FileExists(kProfilesFileName, nullptr, 0, nullptr)) {
    ReadTheProfilesFile();
  } else if (IsNotAFile(ProfilesPath())) {
    // The first save would replace it unseen, or fail for good.
    KeepFileAside(ProfilesSetAside::Reason::kNotAFile);
  }
  // Only a set-aside turns to the last good copy, so a first start never picks up a stale one.
  if (setAside_) StartFromTheLastGoodCopy();
  // Reached without a root when nothing was read or both the file and the copy failed; an empty
  // root is made so that there is always one.
  if (!root_) {
    root_ = document_->NewElement(kProfilesRootElement);
    document_->InsertEndChild(root_);
  }

  // Runs before the current attribute is read, because the rename rewrites that attribute to the
  // profile's new name.
  RenameProfilesNotStoredAsRead();
  if (const char* current = root_->Attribute(kCurrentAttribute)) {
    // SetCurrentProfile creates a profile when none matches, so an attribute naming a profile that
    // is gone yields a new empty one.
    SetCurrentProfile(ReadName(current));
  } else {
    SelectFirstProfile();
  }
}

Profiles::Reading Profiles::ReadDocument(const base::WString& name) {
  std::string text;
  switch (ReadWholeFile(name, text)) {
    case FileRead::kUnreadable: return Reading::kUnreadable;
    case FileRead::kTooLarge: return Reading::kTooLarge;
    case FileRead::kRead: break;
  }
  // A parse failure leaves root_ null, and so does a well-formed document with no Profiles element
  // at its top level.
  if (document_->Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS)
    root_ = document_->FirstChildElement(kProfilesRootElement);
  if (!root_) {
    // Clears whatever was parsed, so the document is empty again when the last good copy is read
    // into it next.
    document_->Clear();
    return Reading::kDamaged;
  }
  // Dropping now what a print would not read back lets the first Save pass its read-back check.
  KeepWhatReadsBack(*document_);
  return Reading::kRead;
}

void Profiles::ReadTheProfilesFile() {
  switch (ReadDocument(kProfilesFileName)) {
    case Reading::kRead: return;
    case Reading::kUnreadable:
      // Not damage: the file may be whole and the player's only copy, and
      // is kept so.
      KeepFileAside(ProfilesSetAside::Reason::kUnreadable);
      return;
    case Reading::kTooLarge:
      // Every save would print it twice and read it once, stalling play.
      QL_LOG(u"Profiles '%s' hold more than %u bytes\n")
          .AddArg(ProfilesPath())
          .AddArg(static_cast<unsigned>(kMostBytes));
      KeepFileAside(ProfilesSetAside::Reason::kTooLarge);
      return;
    case Reading::kDamaged: KeepFileAside(ProfilesSetAside::Reason::kDamaged); return;
  }
}

void Profiles::StartFromTheLastGoodCopy() {
  // An absent copy logs nothing and leaves the profiles to start anew.
  if (!UserDataFileContainer::Instance()->FileExists(kProfilesLastGoodCopyName, nullptr, 0, nullptr)) return;
  const base::WString copy = InTheFolder(kProfilesLastGoodCopyName);
  if (ReadDocument(kProfilesLastGoodCopyName) == Reading::kRead) {
    // Only called after KeepFileAside, so setAside_ is always engaged here.
    setAside_->fromLastGoodCopy = true;
    QL_LOG(u"Profiles go on from the last good copy '%s'; the latest progress may be missing\n").AddArg(copy);
    return;
  }
  // The next saves replace it: the damaged file itself is kept aside.
  QL_LOG(u"The last good copy of the profiles '%s' cannot be read either; profiles start anew\n").AddArg(copy);
}

void Profiles::KeepFileAside(ProfilesSetAside::Reason reason) {
  // Raised before the move is tried, so the player is told even when the move fails.
  ProfilesCorruptFlag = true;
  // keptAs starts empty and stays so unless the move succeeds, which is how callers tell a file
  // still in the way.
  setAside_ = ProfilesSetAside{reason, {}};
  const base::WString path = ProfilesPath();
  const std::optional<base::WString> aside = FreeAsideName(path);
  // Running out of free names and a failed move both end in a blocked save.
  if (aside && FileManager::Instance()->MoveFile(path, *aside) == QL_OK) {
    setAside_->keptAs = *aside;
    QL_LOG(u"Profiles '%s' %s; the file is kept as '%s'\n").AddArg(path).AddArg(Why(reason)).AddArg(*aside);
    return;
  }
  // The file may still be the player's only copy of their progress.
  saveBlocked_ = true;
  QL_LOG(u"Profiles '%s' %s and cannot be moved aside; profiles will not be saved\n").AddArg(path).AddArg(Why(reason));
}

void Profiles::RenameProfilesNotStoredAsRead() {
  std::set<base::WString> taken;
  for (const auto* profile = root_->FirstChildElement(kProfileElement); profile;
       profile = profile->NextSiblingElement(kProfileElement)) {
    // Names already stored as read are reserved first, so no renamed profile can take one of them.
    if (IsStoredAsRead(profile->Attribute(kNameAttribute))) taken.insert(NameOf(profile));
  }
  std::optional<std::string> current;
  // Copied, since the loop below rewrites this attribute.
  if (const char* attribute = root_->Attribute(kCurrentAttribute)) current = attribute;
  // The next number to try after each reading, so that many alike names
  // cost no more than a few.
  std::map<base::WString, int> nextNumber;
  for (auto* profile = root_->FirstChildElement(kProfileElement); profile;
       profile = profile->NextSiblingElement(kProfileElement)) {
    const char* stored = profile->Attribute(kNameAttribute);
    if (IsStoredAsRead(stored)) continue;
    // The first profile of the current name is the current one.
    const bool isCurrent = current == stored;
    const base::WString read = NameOf(profile);
    base::WString name = read;
    // Numbers start at 2 for each reading and continue from where the last clash stopped: with
    // "Ann" taken, two more profiles reading "Ann" become "Ann (2)" and "Ann (3)" without testing
    // 2 again.
    int& number = nextNumber.try_emplace(read, 2).first->second;
    while (taken.contains(name)) {
      name = read + u" (" + base::ToWide(std::to_string(number++), base::kEncodingUtf8) + u")";
    }
    // Reserved at once, so a later profile of the same reading cannot get the same name.
    taken.insert(name);
    SetName(profile, kNameAttribute, name);
    if (isCurrent) {
      SetName(root_, kCurrentAttribute, name);
      current.reset();
    }
    QL_LOG(u"A profile name %s; the profile is now named '%s'\n")
        .AddArg(base::IsValidUtf8(stored) ? u"holds a control character" : u"is not well-formed UTF-8")
        .AddArg(name);
  }
}

QLResultEnum Profiles::Save() {
  // Each save clears the last one's outcome, so the failure and the not-on-disk note speak only of
  // this save.
  saveFailure_ = {};
  saveNotOnDisk_.reset();
  if (!document_) return FailSave(SaveFailure::Cause::kOther, u"no profiles were read");
  // No description is given: the log of the load already said why the file is in the way.
  if (saveBlocked_) return FailSave(SaveFailure::Cause::kFileKept, {});
  const base::WString path = ProfilesPath();
  ProfilesLayout layout = ProfilesLayout::kIndented;
  // Indented is tried first and compact only when it is too large; indented at 1.1 MB and compact
  // at 0.9 MB writes the compact text.
  std::string text = PrintProfiles(*document_, layout);
  if (text.size() > kMostBytes) {
    layout = ProfilesLayout::kCompact;
    text = PrintProfiles(*document_, layout);
  }
  if (text.size() > kMostBytes) {
    QL_LOG(u"Profiles would take more than the %u bytes a start reads; '%s' is left as it was\n")
        .AddArg(static_cast<unsigned>(kMostBytes))
        .AddArg(path);
    return FailSave(SaveFailure::Cause::kTooLarge, u"what would be written is more than a start reads");
  }
  // Checked in the layout it was printed in, since the comparison is byte for byte.
  if (!ReadsBackTheSame(text, layout)) {
    QL_LOG(u"Profiles would not read back from what a save writes; '%s' is left as it was\n").AddArg(path);
    return FailSave(SaveFailure::Cause::kOther, u"what would be written would not read back");
  }
  const auto writeDocument = [&text](base::FileStream& stream) {
    const auto size = static_cast<std::uint32_t>(text.size());
    return stream.Write(text.data(), size) == size ? QL_OK : QL_FAIL;
  };
  platform::FileError error;
  AtomicWriteNotes notes;
  // The replaced file is to be kept under the last-good-copy name; notes tell what went wrong
  // while the write itself still succeeded.
  if (WriteFileAtomically(path, writeDocument, &error, InTheFolder(kProfilesLastGoodCopyName), &notes) == QL_OK) {
    // Only the first failure to keep the copy is recorded, and it stays for the life of the
    // process.
    if (!notes.notKept.empty() && !lastGoodCopyFailure_)
      lastGoodCopyFailure_ =
          SaveFailure{SaveFailure::Cause::kOther, InTheFolder(kProfilesLastGoodCopyName), std::move(notes.notKept)};
    // A failed sync does not fail the save: the file was replaced, though its name may not yet be
    // on the disk.
    if (notes.notSynced.kind != platform::FileErrorKind::kNone)
      saveNotOnDisk_ = SaveFailure{SaveFailure::Cause::kOther, UserDataFileContainer::Instance()->GetRootPath(),
                                   base::ToWide(notes.notSynced.description, base::kEncodingUtf8)};
    return kSaved;
  }
  // A failure without a system error comes from the write itself, such as a short write in
  // writeDocument.
  const base::WString description = error.kind == platform::FileErrorKind::kNone
                                        ? base::WString(u"the write did not finish")
                                        : base::ToWide(error.description, base::kEncodingUtf8);
  QL_LOG(u"Profiles cannot be saved to '%s': %s\n").AddArg(path).AddArg(description);
  return FailSave(CauseOf(error.kind), description);
}

std::optional<SaveFailure> Profiles::TakeUntoldLastGoodCopyFailure() {
  // exchange marks the failure told while testing whether it already was: the first call returns
  // it, every later one nothing.
  if (!lastGoodCopyFailure_ || std::exchange(lastGoodCopyFailureTold_, true)) return std::nullopt;
  return lastGoodCopyFailure_;
}

QLResultEnum Profiles::FailSave(SaveFailure::Cause cause, const base::WString& description) {
  saveFailure_ = {cause, UserDataFileContainer::Instance()->GetRootPath(), description};
  return kSaveFailed;
}

tinyxml2::XMLElement* Profiles::FindProfile(const base::WString& name) {
  if (!root_) return nullptr;
  for (auto* profile = root_->FirstChildElement(kProfileElement); profile;
       profile = profile->NextSiblingElement(kProfileElement)) {
    // Matched by reading, so a profile without a name matches "" and, of profiles that read alike,
    // the first wins.
    if (NameOf(profile) == name) return profile;
  }
  return nullptr;
}

std::vector<base::WString> Profiles::GetProfileNames() {
  std::vector<base::WString> names;
  if (!root_) return names;
  for (const auto* profile = root_->FirstChildElement(kProfileElement); profile;
       profile = profile->NextSiblingElement(kProfileElement)) {
    names.push_back(NameOf(profile));
  }
  return names;
}

base::WString Profiles::GetCurrentProfileName() { return current_ ? NameOf(current_) : base::WString(); }

void Profiles::SetCurrentProfile(const base::WString& name) {
  // Load calls back here only with root_ set, so this cannot loop.
  if (!root_) Load();
  current_ = FindProfile(name);
  if (!current_) {
    // A new profile goes after all the others, which makes it last in GetProfileNames.
    current_ = root_->InsertNewChildElement(kProfileElement);
    SetName(current_, kNameAttribute, name);
  }
  SetName(root_, kCurrentAttribute, name);
}

void Profiles::RenameCurrentProfile(const base::WString& name) {
  if (!current_) return;
  SetName(current_, kNameAttribute, name);
  // Both the element and the root's attribute change, so the next Load selects the renamed
  // profile.
  SetName(root_, kCurrentAttribute, name);
}

void Profiles::DeleteProfile(const base::WString& name) {
  if (!root_) Load();
  tinyxml2::XMLElement* profile = FindProfile(name);
  // Compared before DeleteChild frees the element; a name not found gives null, which matches
  // current_ only when nothing is current.
  const bool wasCurrent = profile == current_;
  if (profile) root_->DeleteChild(profile);
  // Deleting the last profile makes SelectFirstProfile create the default one, so a current
  // profile always remains.
  if (wasCurrent) SelectFirstProfile();
}

void Profiles::SelectFirstProfile() {
  const tinyxml2::XMLElement* first = root_->FirstChildElement(kProfileElement);
  SetCurrentProfile(first ? NameOf(first) : kDefaultProfileName);
}

}  // namespace file
