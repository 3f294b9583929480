/*
 * Builds one descriptor registry, a storage factory, a settings serializer and a JSON serializer,
 * then publishes them through the root locator. The registry comes first because the settings
 * serializer takes it, together with the allocator, in its constructor.
 */
#include "platform/app_core/settings_services.h"

#include <new>

#include "oxa/struct_registry.h"
#include "platform/app_core/json_serializer.h"
#include "platform/app_core/settings_serializer.h"
#include "platform/app_core/storage_factory.h"

namespace app_core::standin {

result_t RegisterSettingsServices(RootLocator& rootLocator) {
  oxa::objptr_t<oxa::IAllocator> allocator;
  result_t r = oxa::GetInterfaceFrom(&rootLocator, allocator);
  if (OXA_FAILED(r)) return r;
  oxa::Object<oxa::StructureDescriptorRegistry, oxa::LocatorObjectFactory>* created = nullptr;
  r = oxa::CreateStructureDescriptorRegistry(&rootLocator, &created);
  if (OXA_FAILED(r)) return r;
  oxa::objptr_t<oxa::Object<oxa::StructureDescriptorRegistry, oxa::LocatorObjectFactory>> registry(created, false);
  // The three objects made here exist before the first Register call, so running out of memory
  // while creating them leaves the locator without any of these services.
  try {
    oxa::objptr_t<StorageFactory> factory(new StorageFactory, false);
    oxa::objptr_t<SettingsSerializer> serializer(new SettingsSerializer(registry.get(), allocator.get()), false);
    oxa::objptr_t<JsonSerializer> json(new JsonSerializer, false);
    // One registry object serves two interface ids; each cast selects the base that belongs to the
    // id.
    rootLocator.Register(oxa::iidStructureDescriptorCache, static_cast<oxa::IStructureDescriptorCache*>(registry.get()));
    rootLocator.Register(oxa::iidMetaInfoProvider, static_cast<oxa::IMetaInfoProvider*>(registry.get()));
    rootLocator.Register(oxa::iidStorageFactory, factory.get());
    rootLocator.Register(oxa::iidSettingsSerializer, serializer.get());
    rootLocator.Register(oxa::iidJsonSerializer, json.get());
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
  return oxa::sOk;
}

}  // namespace app_core::standin
