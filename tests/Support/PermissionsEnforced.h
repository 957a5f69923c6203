#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

// While it lives, file permissions bind the calling thread even when it runs
// as root, which passes over them: the thread gives up the capabilities that
// do so and takes them back when this goes. Capabilities belong to a thread:
// the others keep theirs, and threads started meanwhile inherit the loss.
class PermissionsEnforced {
 public:
  PermissionsEnforced() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[_LINUX_CAPABILITY_U32S_3];
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) lowered[i] = saved_[i];
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~PermissionsEnforced() {
    if (lowered_) syscall(SYS_capset, &header_, saved_);
  }
  PermissionsEnforced(const PermissionsEnforced&) = delete;
  PermissionsEnforced& operator=(const PermissionsEnforced&) = delete;

  // False when the capabilities could not be read or given up.
  bool lowered() const { return lowered_; }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
  bool lowered_ = false;
};

}  // namespace testing_support
