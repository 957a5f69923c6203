/*
 * Loads the feature switch file once into a process-wide tinyxml2 document and answers lookups by
 * walking the feature elements under the stored features node. Each of the three free functions
 * caches one switch in a static on its first call.
 */
#include "Game/Data/KpFeatureConfig.h"

#include "Core/File/TextFile.h"
#include "Game/Data/XmlAttributes.h"

KpFeatureConfig& KpFeatureConfig::instance() {
  static KpFeatureConfig config(kPath);
  return config;
}

KpFeatureConfig::KpFeatureConfig(const base::WString& path) {
  const std::string text = file::ReadTextFile(path, file::kMostSettingsBytes);
  // An empty read or a parse failure leaves loaded_ false, so every lookup finds nothing and every
  // switch reads false.
  if (text.empty() || document_.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return;
  const tinyxml2::XMLElement* root = document_.FirstChildElement("config");
  if (!root) return;
  features_ = root->FirstChildElement("features");
  // loaded_ is set even when features_ is null, which is why findFeature checks both.
  loaded_ = true;
}

bool KpFeatureConfig::getBool(const std::string& feature, const std::string& attribute) const {
  const tinyxml2::XMLElement* element = findFeature(feature);
  return element && xml_attributes::ReadBool(*element, attribute.c_str());
}

const tinyxml2::XMLElement* KpFeatureConfig::findFeature(const std::string& name) const {
  if (!loaded_ || !features_) return nullptr;
  for (const tinyxml2::XMLElement* feature = features_->FirstChildElement("feature"); feature;
       feature = feature->NextSiblingElement("feature")) {
    const char* featureName = feature->Attribute("name");
    if (featureName && name == featureName) return feature;
  }
  return nullptr;
}

bool GemShopOfferActive() {
  // The static is set on the first call, so later changes to the file are not seen during the run.
  static const bool active = KpFeatureConfig::instance().getBool("low_premium_points_dialog", "is_active");
  return active;
}

bool OffersWallActive() {
  static const bool active = KpFeatureConfig::instance().getBool("tapjoy", "is_active");
  return active;
}

bool UpgradeResetIsFree() {
  static const bool free = KpFeatureConfig::instance().getBool("reset_premium_points", "is_free");
  return free;
}
