/*
 * Loads particle files into named template emitters and a shared list of atlas images. New
 * emitters are made by duplicating a template's engine emitter. Each file is read whole, opened by
 * the engine and walked folder by folder for emitters, and then its static atlases are appended.
 * The first file and the first atlas that fail are kept for reporting.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Base/LogMessage.h"
#include "Core/Base/ReadWholeStream.h"
#include "Core/Base/Stream.h"
#include "Core/Base/TextConversion.h"
#include "Core/File/FileManager.h"
#include "Core/Render/Image.h"
#include "Core/Render/Render.h"
#include "Platform/Particles/ParticleFile.h"

namespace render {

namespace {

// The whole file, or false with the reason logged.
bool ReadParticleFile(const base::WString& path, base::Bytes& bytes) {
  // The name is tried as given first, then with ".ptc" added.
  const base::WString extensions[] = {u"", u".ptc"};
  int index = 0;
  const std::unique_ptr<file::FileInfo> entry(file::FileManager::Instance()->Open(path, extensions, 2, &index));
  const std::unique_ptr<base::Stream> stream(entry ? entry->OpenStream() : nullptr);
  if (!stream) {
    QL_LOG(u"Particle file '%s' not found\n").AddArg(path);
    return false;
  }
  return base::ReadWholeStream(*stream, ParticleSystem::kMaxFileSize, u"Particle file '" + path + u"'", bytes);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

QLResultEnum ParticleSystem::LoadFile(const std::string& fileName, Render& render) { return Load(fileName, &render); }

QLResultEnum ParticleSystem::LoadTemplates(const std::string& fileName) { return Load(fileName, nullptr); }

QLResultEnum ParticleSystem::Load(const std::string& fileName, Render* render) {
  // folder_ is prefixed, and the UTF-8 name is widened for the file manager.
  const base::WString path = base::ToWide(folder_ + fileName, base::kEncodingUtf8);
  base::Bytes bytes;
  if (!ReadParticleFile(path, bytes)) return NoteUnreadable(path);
  std::string error;
  const std::unique_ptr<particles::File> file =
      particles::File::Open(reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
  if (!file) {
    QL_LOG(u"Particle file '%s' is refused: %s\n").AddArg(path).AddArg(base::ToWide(error, base::kEncodingUtf8));
    return NoteUnreadable(path);
  }
  // The engine numbers the atlases of each file from 0; this file's come
  // after those of the files before it.
  const std::size_t atlasBase = atlases_.size();
  // The folder walk uses atlasBase before LoadAtlases appends. For example, if the first file has
  // 3 atlases, the second file's emitters get base 3, and its atlas 1 sits at index 4.
  LoadFolder(*file, "", atlasBase);
  LoadAtlases(*file, render);
  return QL_OK;
}

QLResultEnum ParticleSystem::NoteUnreadable(const base::WString& path) {
  // Later failures keep the first path, but each one still fails its load.
  if (unreadableFile_.empty()) unreadableFile_ = path;
  return QL_FAIL;
}

void ParticleSystem::LoadFolder(particles::File& file, const std::string& folder, std::size_t atlasBase) {
  // A folder that cannot be entered is skipped whole.
  if (!file.SetCurrentFolder(folder)) return;
  particles::FindRecord record;
  for (const char* found = file.FindFirst(record); found; found = file.FindNext(record)) {
    const std::string name = found;
    if (!record.isEmitter) {
      // Entries that are not emitters are walked as sub-folders, recursively, with the same atlas
      // base.
      LoadFolder(file, name, atlasBase);
      continue;
    }
    std::unique_ptr<particles::Emitter> emitter = file.LoadEmitter(name);
    if (!emitter) continue;
    // Mode 0 keeps the engine's setting, 1 turns interpolation on, and any other value turns it
    // off.
    if (interpolationMode_ != 0) emitter->SetInterpolation(interpolationMode_ == 1);
    emitter->SetLoopMode(loopMode_);
    // A name seen before replaces, and destroys, the earlier template.
    templates_[name].reset(new ParticleEmitter(*this, std::move(emitter), atlasBase));
  }
  // Steps back up to the folder the caller was walking.
  file.SetCurrentFolder("..");
}

void ParticleSystem::LoadAtlases(const particles::File& file, Render* render) {
  for (std::size_t i = 0; i < file.GetStaticAtlasCount(); ++i) {
    if (!render) {
      // An empty slot keeps the numbering of later files' atlases.
      atlases_.emplace_back();
      continue;
    }
    const base::WString path = base::ToWide(folder_ + file.GetStaticAtlas(i)->image, base::kEncodingBytes);
    std::unique_ptr<Image> image;
    if (render->CreateImage(path, nullptr, &image) != QL_OK) {
      QL_LOG(u"Particle atlas '%s' cannot be loaded\n").AddArg(path);
      if (unreadableAtlas_.empty()) unreadableAtlas_ = path;
    }
    // A failed image still takes its slot, as null, so the later indices stay right.
    atlases_.push_back(std::move(image));
  }
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const {
  const auto found = templates_.find(name);
  if (found == templates_.end()) return nullptr;
  const ParticleEmitter& source = *found->second;
  // The copy draws with the template's atlas base and starts in the default stopped state.
  return std::unique_ptr<ParticleEmitter>(new ParticleEmitter(*this, source.emitter_->Duplicate(), source.atlasBase_));
}

// After this every GetAtlas is null, so emitters skip all their lists.
void ParticleSystem::ReleaseAtlases() { atlases_.clear(); }

Image* ParticleSystem::GetAtlas(std::size_t index) const {
  // An index past the end, or a slot left empty, gives null.
  return index < atlases_.size() ? atlases_[index].get() : nullptr;
}

}  // namespace render
