#include "Core/App/Win32/ApplicationWin32.h"

#include "Core/App/Application.h"
#include "Core/Base/LogMessage.h"
#include "Core/Base/Utf.h"
#include "Core/File/Path.h"
#include "Platform/MessageQueue.h"
#include "Platform/UserFolders.h"

namespace app {

void ApplicationWin32::RunApplication() {
  // Steps of the start-up that must stop the program finish the application
  // themselves; one that failed without it still never runs the loop.
  if (static_cast<Application*>(this)->Init() != QL_OK || IsFinishing()) return;
  Run();
}

QLResultEnum ApplicationWin32::InitWin32() {
  if (const QLResultEnum result = GetExeFolder(exeFolder_)) return result;
  base::MainLog::Instance()->AddOutput(new base::LogDebugOutput);

  const auto folder = platform::ApplicationDataFolder();
  if (!folder) return QL_FAIL;
  userDataFolder_ = file::NormalizeFolder(base::WideFromUtf8Lenient(*folder));
  return QL_OK;
}

QLResultEnum ApplicationWin32::InitLogFile(const base::WString& folder) {
  logFolder_ = folder;
  const base::WString path = folder + u"log.html";
  // Only the outputs that exist already hear where the file is, or that it
  // cannot be written, as in a per-user folder the user may not write to.
  QL_LOG(u"%s(0): Html log file\n").AddArg(path);
  auto* file = new base::LogUtf8File(path);
  if (!file->IsOpen()) QL_LOG(u"The log file '%s' cannot be written; the log goes on without it\n").AddArg(path);
  base::MainLog::Instance()->AddHtmlOutput(file);
  return QL_OK;
}

QLResultEnum ApplicationWin32::OnInit() { return QL_OK; }

QLResultEnum ApplicationWin32::OnUpdate(float) {
  platform::DispatchOneMessage();
  return QL_OK;
}

QLResultEnum ApplicationWin32::GetExeFolder(base::WString& out) {
  const auto path = platform::ExecutablePath();
  if (!path) return QL_FAIL;
  out = file::GetFolder(base::WideFromUtf8Lenient(*path));
  return QL_OK;
}

}  // namespace app
