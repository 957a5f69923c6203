#pragma once

#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Base/WString.h"

inline const base::WString kProfilesFileName = u"profiles.xml";
// The file each save replaced, which read back when it was written: a start
// that finds "profiles.xml" damaged goes on from it.
inline const base::WString kProfilesLastGoodCopyName = u"profiles.xml.bak";
// Selected when the document holds no profile to select.
inline const base::WString kDefaultProfileName = u"Player01234567890123456789";
// Raised when "profiles.xml" could not be read; the main menu tells the player
// once, with what Profiles::GetSetAside says, and clears it.
inline bool ProfilesCorruptFlag = false;

namespace file {

// Why a save left the profiles as they were, as the player is told it.
struct SaveFailure {
  enum class Cause {
    kNone,
    kNoRoom,
    kReadOnly,
    kNotAFolder,
    kFolderMissing,
    // The file there could not be read or moved aside: it may be the only
    // copy of someone's progress and is never saved over.
    kFileKept,
    // What would be written is more than a start reads.
    kTooLarge,
    // The description says what.
    kOther,
  };
  Cause cause = Cause::kNone;
  // The per-user folder the profiles are saved in.
  base::WString folder;
  // The system's words for what failed, or ours where the system had none.
  base::WString description;
};

// What a load found under the profiles' name and could not take.
struct ProfilesSetAside {
  enum class Reason { kDamaged, kTooLarge, kNotAFile, kUnreadable };
  Reason reason;
  // Where it was moved; empty when it could not be moved, which keeps every
  // save from replacing it.
  base::WString keptAs;
  // The profiles were read from the last good copy, which may lack what the
  // last saves kept; else they start anew.
  bool fromLastGoodCopy = false;
};

// Every player profile, kept in "profiles.xml" of the per-user folder: a
// "Profiles" root naming the current profile, and one "Profile" element per
// player. The player-profile code reads and writes the current element's
// children itself and saves after each change.
class Profiles : public base::Singletone<Profiles> {
 public:
  ~Profiles() override;

  std::vector<base::SingletoneBase*> GetDependencies() override;

  // A profile of the campaign takes a few kilobytes; a larger file was not
  // written by the game.
  static constexpr std::uint64_t kMostBytes = 1u << 20;

  // Afterwards there is always a root and a current profile. A file that is
  // not a profiles document, is larger than kMostBytes or cannot be read,
  // and anything under the name that is not a file (a folder, a pipe, a
  // device, a link to nothing or to a folder) is moved aside first, to
  // "profiles.xml.corrupt" or, when that is taken, "profiles.xml.corrupt.2"
  // and on, and the profiles are read from the last good copy when it reads.
  // What cannot be moved aside is never saved over. A link to a file is read
  // through, and saved through. A profile whose stored name is not UTF-8 is
  // given a name of its own, which the next save keeps; so is one whose
  // name holds a control character, which XML cannot hold as written.
  // Whatever loads, saves: what the reader would not keep of what a save
  // writes is dropped here.
  void Load();
  // 0 on success, else GetSaveFailure tells why. The file is replaced whole
  // or not at all, and only by a document that reads back the same within
  // kMostBytes (written compact when indented it would not fit); the file it
  // replaces becomes the last good copy.
  QLResultEnum Save();
  const SaveFailure& GetSaveFailure() const { return saveFailure_; }
  // Why the last save, which went through, may yet be undone by a power
  // cut: the folder would not put the new file's name on the disk. Nothing
  // after a save that did, or that failed.
  const std::optional<SaveFailure>& GetSaveNotOnDisk() const { return saveNotOnDisk_; }
  // Why a save that went through could not keep the file it replaced as the
  // last good copy, the first time it could not in this process; nothing
  // after that, nor while it could. The player is told once: a later
  // damaged file would then start anew.
  std::optional<SaveFailure> TakeUntoldLastGoodCopyFailure();
  // What the last load moved aside, or tried to.
  const std::optional<ProfilesSetAside>& GetSetAside() const { return setAside_; }

  // A profile without a name reads as named "".
  tinyxml2::XMLElement* FindProfile(const base::WString& name);
  std::vector<base::WString> GetProfileNames();
  base::WString GetCurrentProfileName();
  // The player-profile code reaches the document and the root through it.
  tinyxml2::XMLElement* GetCurrentProfile() { return current_; }

  // Creates the profile when no profile has that name.
  void SetCurrentProfile(const base::WString& name);
  void RenameCurrentProfile(const base::WString& name);
  void DeleteProfile(const base::WString& name);

  // A second instance that quits at start must not save over the first one's
  // profiles at exit; the application object is gone by then, so it tells us
  // during start-up.
  void SetAlreadyRunning(bool alreadyRunning) { alreadyRunning_ = alreadyRunning; }

 private:
  enum class Reading { kRead, kUnreadable, kTooLarge, kDamaged };
  // Into the document, which stays empty unless the file is read.
  Reading ReadDocument(const base::WString& name);
  void ReadTheProfilesFile();
  void StartFromTheLastGoodCopy();
  void KeepFileAside(ProfilesSetAside::Reason reason);
  // A stored name reads with U+FFFD for bytes that are not UTF-8 and without
  // control characters, so it may read like another profile's name and that
  // profile would be found in its place. Each such profile takes its reading
  // as its name, numbered when that is taken, and the current profile
  // follows its stored name.
  void RenameProfilesNotStoredAsRead();
  QLResultEnum FailSave(SaveFailure::Cause cause, const base::WString& description);
  // The first profile, or a new default one when there is none.
  void SelectFirstProfile();

  std::unique_ptr<tinyxml2::XMLDocument> document_;
  tinyxml2::XMLElement* root_ = nullptr;
  tinyxml2::XMLElement* current_ = nullptr;
  bool alreadyRunning_ = false;
  // Set while a file that could not be read or moved aside is in the way:
  // saving would destroy it.
  bool saveBlocked_ = false;
  SaveFailure saveFailure_;
  std::optional<SaveFailure> saveNotOnDisk_;
  std::optional<ProfilesSetAside> setAside_;
  std::optional<SaveFailure> lastGoodCopyFailure_;
  bool lastGoodCopyFailureTold_ = false;
};

}  // namespace file
