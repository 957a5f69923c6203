#pragma once

#include <vector>

namespace file {
struct SaveFailure;
}

// What the player profile asks of the map that owns it, and through the map
// of the wallet, the setup sheet, the upgrade list, the window and the
// tutorial.
class ProfileOwner {
 public:
  virtual ~ProfileOwner() = default;

  // 0 easy, 1 normal, 2 hard, 3 hardcore.
  virtual int getDifficultyMode() = 0;
  virtual void setDifficultyMode(int mode) = 0;
  virtual void setWalletGems(int gems) = 0;

  // -1 for an episode the setup sheet does not list.
  virtual int getLevelCount(int episode) = 0;
  virtual int getHardcoreLevelCount(int episode) = 0;
  virtual int getEpisodeCount() = 0;
  virtual bool isEpisodeUnlocked(int episode) = 0;

  // The ids of every upgrade the shop sells, in the upgrade list's order.
  virtual std::vector<int> getUpgradeIds() = 0;

  virtual bool isWindowed() = 0;
  // Toggles windowed and full screen; the new mode is stored back through
  // PlayerProfile::setFullscreen.
  virtual void switchScreenMode() = 0;

  // The tutorial takes the current profile's step states.
  virtual void loadTutorialState() = 0;

  // A save failed, the first since one succeeded: the player is told why,
  // and play goes on.
  virtual void tellSaveFailed(const file::SaveFailure& failure) = 0;
  // A save went through but could not keep the file it replaced as the last
  // good copy: the player is told once, and play goes on.
  virtual void tellLastGoodCopyNotKept(const file::SaveFailure& failure) = 0;
  // A save went through, but the system could not put it on the disk: the
  // player is told that a power cut may undo it, and play goes on.
  virtual void tellSaveNotOnDisk(const file::SaveFailure& failure) = 0;
};
