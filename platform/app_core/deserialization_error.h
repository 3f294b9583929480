// What the settings serializer reports about a failed deserialisation: the code, a text, and the
// node and value name where it happened.
#pragma once

#include <string>

#include "platform/app_core/ref_counted.h"
#include "vul_common/storage_interfaces.h"

namespace app_core::standin {

class DeserializationError final
    : public RefCounted<oxa::IDeserializationError, oxa::IDeserializationErrorLocation> {
 public:
  DeserializationError(result_t code, std::string text, oxa::IStorage* storage, std::string nodePath,
                       std::string valueName);

  result_t GetCode(std::int32_t* code) override;
  result_t GetText(oxa::types::string16_t& text) override;
  result_t GetStorage(oxa::IStorage** out) override;
  result_t GetLocation(oxa::DeserializationErrorLocation& location) override;

 private:
  result_t m_code;
  std::string m_text;
  oxa::objptr_t<oxa::IStorage> m_storage;
  std::string m_nodePath;
  std::string m_valueName;
};

}  // namespace app_core::standin
