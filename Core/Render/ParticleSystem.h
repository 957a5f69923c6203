#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Base/Result.h"
#include "Core/Base/Singletone.h"
#include "Core/Base/WString.h"
#include "Core/Render/ParticleEmitter.h"

namespace particles {
class File;
}

namespace render {

class Image;
class Render;

// The particle effects of the program: one template emitter per effect name,
// from the particle files loaded, and the atlases they draw with.
class ParticleSystem : public base::Singletone<ParticleSystem> {
 public:
  // A particle file bigger than this is refused unread.
  static constexpr std::uint32_t kMaxFileSize = 4u << 20;

  ParticleSystem();
  ~ParticleSystem() override;

  // Prefix of every particle file and atlas name, e.g. "kp/fx/".
  void SetFolder(const std::string& folder) { folder_ = folder; }
  const std::string& GetFolder() const { return folder_; }
  // 0 leaves each emitter's own setting, 1 interpolates, anything else does not.
  void SetInterpolationMode(std::int32_t mode) { interpolationMode_ = mode; }
  // Given to every template loaded after it is set.
  void SetLoopMode(std::int32_t mode) { loopMode_ = mode; }

  // Loads the file name (tried as it is, then with ".ptc") from the folder.
  // A template of a name already known replaces the earlier one.
  QLResultEnum LoadFile(const std::string& fileName, Render& render);
  // The same file's effects without their atlases, for a world that runs
  // effects and is never drawn: they play alike and draw nothing.
  QLResultEnum LoadTemplates(const std::string& fileName);
  // A new emitter playing the named template, stopped; null without one.
  std::unique_ptr<ParticleEmitter> CreateEmitter(const std::string& name) const;
  void ReleaseAtlases();

  // Null for an index without an atlas image.
  Image* GetAtlas(std::size_t index) const;
  // The first particle file that could not be read or was refused; empty
  // when every one was read.
  const base::WString& GetUnreadableFile() const { return unreadableFile_; }
  // The first atlas a file named that could not be read; empty when every
  // one was.
  const base::WString& GetUnreadableAtlas() const { return unreadableAtlas_; }
  std::size_t GetTemplateCount() const { return templates_.size(); }

 private:
  void LoadFolder(particles::File& file, const std::string& folder, std::size_t atlasBase);
  QLResultEnum Load(const std::string& fileName, Render* render);
  // Keeps the first file that could not be read; the load fails.
  QLResultEnum NoteUnreadable(const base::WString& path);
  // Without a render every atlas of the file is left empty, so that the
  // files after it still number theirs where they belong.
  void LoadAtlases(const particles::File& file, Render* render);

  std::string folder_;
  std::map<std::string, std::unique_ptr<ParticleEmitter>> templates_;
  std::vector<std::unique_ptr<Image>> atlases_;
  base::WString unreadableFile_;
  base::WString unreadableAtlas_;
  std::int32_t interpolationMode_ = 1;
  std::int32_t loopMode_ = 0;
};

}  // namespace render
