// The framework's settings serializer: writes a structure into a storage tree by the field tables of
// its descriptor and builds a new structure from such a tree.
//
// Tree shape: the root's "unique_id" is the structure's serializable id; a structure field is a
// child node with its own "unique_id"; an array field is a child node with an empty "unique_id" and
// elements named "item_" with four or more digits (values for plain elements, nodes for
// structures). Plain values are written as UTF-16 texts unless typed values are asked for.
#pragma once

#include <string>

#include "oxa/structure_descriptor.h"
#include "platform/app_core/ref_counted.h"
#include "vul_common/storage_interfaces.h"

namespace app_core::standin {

class SettingsSerializer final : public RefCounted<oxa::ISettingsSerializer> {
 public:
  // Descriptors come from the cache; new structures are made through the allocator.
  SettingsSerializer(oxa::IStructureDescriptorCache* descriptors, oxa::IAllocator* allocator);

  result_t Serialize(const oxa::any_struct_t& settings, oxa::IStorage* storage, std::uint32_t flags,
                     std::uint32_t reserved) override;
  result_t Deserialize(oxa::any_struct_t& settings, oxa::IStorage* storage, std::uint32_t flags,
                       oxa::IDeserializationError** error) override;

 private:
  oxa::objptr_t<oxa::IStructureDescriptorCache> m_descriptors;
  oxa::objptr_t<oxa::IAllocator> m_allocator;
};

}  // namespace app_core::standin
