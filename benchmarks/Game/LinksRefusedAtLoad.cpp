// Loaded into a program with LD_PRELOAD, refuses every link() it makes, from
// its start, as a folder without second names for a file does (FAT and
// exFAT sticks, many network and user-space mounts).
#include "tests/Support/HardLinksRefused.h"

namespace {

const testing_support::HardLinksRefused refusedFromTheStart;

}  // namespace
