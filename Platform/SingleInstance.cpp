#include "Platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <iomanip>
#include <sstream>

namespace platform {

namespace {

// The lock file's path made into a name, the same for every copy.
std::string NameOf(const std::string& lockPath) {
  std::ostringstream name;
  name << "lanternfall-instance-" << std::hex << std::setw(16) << std::setfill('0')
       << std::hash<std::string>{}(lockPath);
  return name.str();
}

// The listening socket lives in the abstract namespace, named after the lock
// file, so nothing is left on the disk and long paths do not matter.
socklen_t SocketAddress(const std::string& lockPath, sockaddr_un& address) {
  const std::string text = NameOf(lockPath);
  address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

// A lock file left in a folder that has since become read-only still locks:
// a lock needs no write access.
int OpenLockFile(const std::string& lockPath) {
  const int file = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return file >= 0 ? file : ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
}

// Folders other users may write to: the file must be this user's own,
// neither a link nor anything planted under its name.
int OpenSharedLockFile(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (file < 0) return -1;
  struct stat info {};
  if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
    ::close(file);
    return -1;
  }
  return file;
}

// Where the per-user folder cannot hold the lock file, the user's runtime
// folder holds it, else the temporary folder, under a name that is this
// user's and this lock path's: copies that find the same folder read-only
// still meet there.
int OpenFallbackLockFile(const std::string& lockPath) {
  const std::string name = "/" + NameOf(lockPath) + "-" + std::to_string(::geteuid()) + ".lock";
  const char* temporary = std::getenv("TMPDIR");
  const char* const folders[] = {std::getenv("XDG_RUNTIME_DIR"), temporary ? temporary : "/tmp"};
  for (const char* folder : folders) {
    if (!folder || folder[0] != '/') continue;
    if (const int file = OpenSharedLockFile(folder + name); file >= 0) return file;
  }
  return -1;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release() {
  if (listener_ >= 0) ::close(listener_);
  if (lockFile_ >= 0) ::close(lockFile_);
  listener_ = lockFile_ = -1;
}

SingleInstance::Claim SingleInstance::Acquire(const std::string& lockPath) {
  Release();
  lockFile_ = OpenLockFile(lockPath);
  if (lockFile_ < 0) lockFile_ = OpenFallbackLockFile(lockPath);
  if (lockFile_ < 0) return Claim::kUnavailable;
  if (::flock(lockFile_, LOCK_EX | LOCK_NB) != 0) {
    Release();
    return Claim::kHeldByAnother;
  }
  // Without the socket the lock still keeps other copies out; they just
  // cannot call this one to the front.
  sockaddr_un address;
  const socklen_t length = SocketAddress(lockPath, address);
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ >= 0 &&
      (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 4) != 0)) {
    ::close(listener_);
    listener_ = -1;
  }
  return Claim::kAcquired;
}

bool SingleInstance::AskHolderToRestore(const std::string& lockPath) {
  sockaddr_un address;
  const socklen_t length = SocketAddress(lockPath, address);
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return false;
  const bool sent = ::connect(connection, reinterpret_cast<sockaddr*>(&address), length) == 0;
  ::close(connection);
  return sent;
}

bool SingleInstance::TakeRestoreRequest() {
  if (listener_ < 0) return false;
  bool requested = false;
  for (int connection; (connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    ::close(connection);
    requested = true;
  }
  return requested;
}

}  // namespace platform
