/*
 * Builds the player's messages about the profiles file from localised strings. A key is picked
 * from the failure's cause or the set-aside reason and looked up, and its placeholders are filled
 * with the folder or file and the description. Where the message needs a second sentence, it is
 * appended.
 */
#include "Game/Screens/ProfilesFileMessages.h"

#include "Core/Base/Format.h"
#include "Core/File/Path.h"
#include "Game/Data/LocalStrings.h"

namespace {

using Cause = file::SaveFailure::Cause;
using Reason = file::ProfilesSetAside::Reason;

base::WString Text(const char16_t* key) { return LocalStrings::Instance()->getString(key); }

const char16_t* CauseKey(Cause cause) {
  switch (cause) {
    case Cause::kNoRoom: return u"save_failed_no_room";
    case Cause::kReadOnly: return u"save_failed_read_only";
    case Cause::kNotAFolder: return u"save_failed_not_a_folder";
    case Cause::kFolderMissing: return u"save_failed_folder_gone";
    case Cause::kFileKept: return u"save_failed_file_kept";
    case Cause::kTooLarge: return u"save_failed_too_large";
    // kNone and kOther share the general message, as does any value this switch does not name.
    case Cause::kNone:
    case Cause::kOther: break;
  }
  return u"save_failed_other";
}

const char16_t* ReasonKey(Reason reason) {
  switch (reason) {
    case Reason::kDamaged: return u"profile_corrupt";
    case Reason::kTooLarge: return u"profile_too_large";
    case Reason::kNotAFile: return u"profile_not_a_file";
    case Reason::kUnreadable: return u"profile_unreadable";
  }
  // Reached only for a value outside the four named reasons.
  return u"profile_corrupt";
}

}  // namespace

base::WString SaveFailureMessage(const file::SaveFailure& failure) {
  WideFormat message(Text(CauseKey(failure.cause)));
  // The folder, with trailing slashes stripped, and then the description fill the string in that
  // order; the sentence that play goes on is appended after.
  message.AddString(file::StripTrailingSlashes(failure.folder)).AddString(failure.description).Finish();
  return message.Text() + u" " + Text(u"save_failed_goes_on");
}

base::WString SetAsideMessage(const file::ProfilesSetAside& setAside) {
  // What kept the file from being read is the log's to say.
  const base::WString why =
      setAside.fromLastGoodCopy ? Text(u"profile_from_last_good_copy") : Text(ReasonKey(setAside.reason));
  // An empty keptAs means the old file was not moved aside.
  if (setAside.keptAs.empty()) return why + u" " + Text(u"profile_not_kept_aside");
  WideFormat kept(Text(u"profile_kept_aside"));
  kept.AddString(setAside.keptAs).Finish();
  return why + u" " + kept.Text();
}

base::WString LastGoodCopyNotKeptMessage(const file::SaveFailure& failure) {
  WideFormat message(Text(u"last_good_copy_not_kept"));
  message.AddString(failure.folder).AddString(failure.description).Finish();
  return message.Text();
}

base::WString SaveNotOnDiskMessage(const file::SaveFailure& failure) {
  WideFormat message(Text(u"save_not_on_disk"));
  message.AddString(file::StripTrailingSlashes(failure.folder)).AddString(failure.description).Finish();
  return message.Text();
}
