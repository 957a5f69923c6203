#pragma once

namespace testing_support {

// While one lives, every link() of this process fails as a folder that holds
// no second names for a file refuses it (FAT and exFAT sticks, many network
// and user-space mounts): with EPERM, before the system is asked.
class HardLinksRefused {
 public:
  HardLinksRefused();
  ~HardLinksRefused();
  HardLinksRefused(const HardLinksRefused&) = delete;
  HardLinksRefused& operator=(const HardLinksRefused&) = delete;

  static bool Active();
};

}  // namespace testing_support
