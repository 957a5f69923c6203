/*
 * Tracks whether a named resource is loaded around the DoLoad and DoUnload hooks: loaded_ changes
 * only when the hook returns QL_OK, and a repeated Load or UnLoad is logged and returns QL_OK
 * without calling it.
 */
#include "Core/Resource/Resource.h"

#include "Core/Base/IgnoreResult.h"
#include "Core/Base/LogMessage.h"

namespace resource {

QLResultEnum Resource::Init(const base::WString& name) {
  name_ = name;
  return OnInit();
}

QLResultEnum Resource::Load() {
  if (loaded_) {
    QL_LOG_BLOCK(u"Trying to Load already loaded resource '%s'.\n").AddArg(name_);
    return QL_OK;
  }
  if (const QLResultEnum result = DoLoad(); result != QL_OK) return result;
  loaded_ = true;
  return QL_OK;
}

QLResultEnum Resource::UnLoad() {
  if (!loaded_) {
    QL_LOG_BLOCK(u"Trying to UnLoad already unloaded resource '%s'.\n").AddArg(name_);
    return QL_OK;
  }
  if (const QLResultEnum result = DoUnload(); result != QL_OK) return result;
  loaded_ = false;
  return QL_OK;
}

void DestroyOrphan(Resource* resource, int* count) {
  if (resource->IsLoaded()) base::IgnoreResult(resource->UnLoad(), "the resource goes all the same");
  // The count passed in by the last ResourceHandle goes with the resource.
  delete resource;
  delete count;
}

}  // namespace resource
