/*
 * Reads the dialog-effects configuration into two maps, effect data by name and effect name by
 * dialog name, and makes effects for a dialog on request. Each child of the Data element names its
 * kind by its tag, which selects a registered creator; only the Anim kind is registered.
 * CreateEffects looks up the dialog by its name and then the data by the mapped effect name. A
 * missing mapping, an unknown effect name or a failed creation all yield null effects with QL_OK,
 * so the dialog shows without effects.
 */
#include "Core/Widget/DialogEffectsManager.h"

#include <tinyxml2.h>

#include "Core/Base/LogMessage.h"
#include "Core/Base/TextConversion.h"
#include "Core/Resource/ResourceManager.h"
#include "Core/Widget/Dialog.h"
#include "Core/Widget/DialogAnimEffects.h"

namespace widget {

namespace {

base::WString Wide(const std::string& text) { return base::ToWide(text, base::kEncodingUtf8); }

}  // namespace

DialogEffectsManager::DialogEffectsManager() {
  // Kinds are keyed by element name; a Data child with any other tag fails LoadData.
  dataCreators_.emplace("Anim", std::make_unique<DialogEffectsDataCreator<DialogAnimEffectsData>>());
}

DialogEffectsManager::~DialogEffectsManager() = default;

std::vector<base::SingletoneBase*> DialogEffectsManager::GetDependencies() {
  resource::ResourceManager* resources = resource::ResourceManager::Existing();
  // Without a resource manager there is nothing to depend on, so the list is empty.
  if (!resources) return {};
  return {resources};
}

QLResultEnum DialogEffectsManager::Load(const tinyxml2::XMLElement& effects) {
  // Data is read before Dialogs, but dialog mappings are not checked against data names here; an
  // unknown name is only found and logged in CreateEffects.
  if (const tinyxml2::XMLElement* data = effects.FirstChildElement("Data")) {
    if (const QLResultEnum result = LoadData(*data)) return result;
  }
  if (const tinyxml2::XMLElement* dialogs = effects.FirstChildElement("Dialogs")) {
    if (const QLResultEnum result = LoadDialogs(*dialogs)) return result;
  }
  return QL_OK;
}

void DialogEffectsManager::Clear() {
  unreadableFile_.clear();
  dialogs_.clear();
  effectData_.clear();
}

QLResultEnum DialogEffectsManager::LoadData(const tinyxml2::XMLElement& data) {
  for (const tinyxml2::XMLElement* entry = data.FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
    const std::string kind = entry->Name();
    const auto creator = dataCreators_.find(kind);
    if (creator == dataCreators_.end()) {
      QL_LOG(u"Dialog effects: unknown effect kind '%s'\n").AddArg(Wide(kind));
      return QL_FAIL;
    }
    const char* key = entry->Attribute("name");
    if (!key) {
      QL_LOG(u"Dialog effects: a '%s' entry has no name\n").AddArg(Wide(kind));
      return QL_FAIL;
    }
    // A repeated name fails the load rather than replacing the first entry.
    if (effectData_.contains(key)) {
      QL_LOG(u"Dialog effects: the name '%s' is used twice\n").AddArg(Wide(key));
      return QL_FAIL;
    }
    // Create returns a new raw object; holding it in a unique_ptr at once frees it on every
    // failure path below.
    std::unique_ptr<DialogEffectsData> loaded(creator->second->Create());
    if (const QLResultEnum result = loaded->Load(*entry)) {
      QL_LOG(u"Dialog effects: the entry '%s' cannot be loaded\n").AddArg(Wide(key));
      // The failed entry's file is kept for GetUnreadableFile, while the entries read before it
      // stay in effectData_.
      unreadableFile_ = loaded->GetUnreadableFile();
      return result;
    }
    effectData_.emplace(key, std::move(loaded));
  }
  return QL_OK;
}

QLResultEnum DialogEffectsManager::LoadDialogs(const tinyxml2::XMLElement& dialogs) {
  for (const tinyxml2::XMLElement* entry = dialogs.FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
    const char* key = entry->Attribute("effects");
    if (!key) {
      QL_LOG(u"Dialog effects: the dialog '%s' names no effects\n").AddArg(Wide(entry->Name()));
      return QL_FAIL;
    }
    // emplace keeps an existing mapping and reports false, which fails the load instead of
    // overwriting it.
    if (!dialogs_.emplace(entry->Name(), key).second) {
      QL_LOG(u"Dialog effects: the dialog '%s' is listed twice\n").AddArg(Wide(entry->Name()));
      return QL_FAIL;
    }
  }
  return QL_OK;
}

QLResultEnum DialogEffectsManager::CreateEffects(Dialog& dialog, DialogEffects*& effects) {
  // Set first so the caller sees null unless a creation succeeds.
  effects = nullptr;
  const auto mapped = dialogs_.find(dialog.GetName());
  if (mapped == dialogs_.end()) return QL_OK;
  const std::string& key = mapped->second;
  if (const auto data = effectData_.find(key); data != effectData_.end()) {
    if (data->second->CreateEffects(&dialog, effects) != QL_OK) {
      QL_LOG(u"Dialog effects: the effects '%s' of the dialog '%s' cannot be made; it shows without them\n")
          .AddArg(Wide(key))
          .AddArg(Wide(dialog.GetName()));
      // Reset in case a failing CreateEffects wrote to it before failing.
      effects = nullptr;
    }
    return QL_OK;
  }
  QL_LOG(u"Dialog effects: no effects '%s' for the dialog '%s'; it shows without them\n")
      .AddArg(Wide(key))
      .AddArg(Wide(dialog.GetName()));
  return QL_OK;
}

}  // namespace widget
