// libFuzzer entry for the profiles document: the input is the per-user
// folder's "profiles.xml". Loading always leaves a current profile; whatever
// loads saves, and what the save wrote loads back as the same document; and
// when the file is then damaged, the next start goes on from the input as the
// last good copy, or starts anew when the input itself did not read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/File/Profiles.h"
#include "Core/File/ProfilesText.h"
#include "Core/File/UserDataFileContainer.h"
#include "tests/Support/FuzzCheck.h"
#include "tests/Support/FuzzDataRoot.h"

namespace {

using fuzz_support::Check;

// Damaged inputs are moved aside, and each kept copy makes the next search
// for a free name longer: every input starts from an empty folder.
void EmptyTheFolder(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

std::string Printed(file::Profiles& profiles, file::ProfilesLayout layout) {
  return file::PrintProfiles(*profiles.GetCurrentProfile()->GetDocument(), layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  testing_support::DataRoot& root = fuzz_support::FuzzDataRoot();
  Check(file::UserDataFileContainer::Instance()->SetRootPath(root.Wide()) == QL_OK, "the per-user folder is made");
  EmptyTheFolder(root.Path());
  fuzz_support::WriteInput("profiles.xml", data, size);

  file::Profiles profiles;
  profiles.SetAlreadyRunning(true);
  profiles.Load();
  const std::vector<base::WString> names = profiles.GetProfileNames();
  const base::WString current = profiles.GetCurrentProfileName();
  Check(profiles.GetCurrentProfile() != nullptr, "a loaded document has a current profile");
  Check(std::find(names.begin(), names.end(), current) != names.end(), "the current profile is one of the profiles");
  const bool read = !profiles.GetSetAside();
  const std::string loaded = Printed(profiles, file::ProfilesLayout::kIndented);
  Check(file::ReadsBackTheSame(Printed(profiles, file::ProfilesLayout::kCompact), file::ProfilesLayout::kCompact),
        "laid out compact, what loaded reads back too");
  Check(profiles.Save() == 0, "whatever loads, saves");

  file::Profiles saved;
  saved.SetAlreadyRunning(true);
  saved.Load();
  Check(!saved.GetSetAside(), "what a save wrote is not taken for damaged");
  Check(Printed(saved, file::ProfilesLayout::kIndented) == loaded, "what a save wrote loads back as it was");
  Check(saved.GetProfileNames() == names, "the saved profiles load back");
  Check(saved.GetCurrentProfileName() == current, "the saved current profile loads back");

  // Emptied, as a file cut short at its start.
  fuzz_support::WriteInput("profiles.xml", data, 0);
  file::Profiles restored;
  restored.SetAlreadyRunning(true);
  restored.Load();
  Check(restored.GetSetAside() && restored.GetSetAside()->fromLastGoodCopy == read,
        "a damaged file goes on from the last good copy, when there is one");
  if (read) Check(restored.GetProfileNames() == names, "the last good copy holds the profiles that loaded");
  return 0;
}
