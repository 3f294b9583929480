/*
 * Holds one failed deserialisation as a fixed record that callers query through two interfaces.
 * The constructor stores everything, and the getters only copy it out, turning a failed string
 * allocation into errOutOfMemory so that std::bad_alloc does not cross the interface.
 */
#include "platform/app_core/deserialization_error.h"

#include <new>

#include "oxa/text.h"

namespace app_core::standin {

DeserializationError::DeserializationError(result_t code, std::string text, oxa::IStorage* storage,
                                           std::string nodePath, std::string valueName)
    : m_code(code),
      m_text(std::move(text)),
      m_storage(storage),
      m_nodePath(std::move(nodePath)),
      m_valueName(std::move(valueName)) {}

result_t DeserializationError::GetCode(std::int32_t* code) {
  if (!code) return oxa::errInvalidArgument;
  *code = m_code;
  return oxa::sOk;
}

result_t DeserializationError::GetText(oxa::types::string16_t& text) {
  try {
    text = oxa::text::WidenBytes(m_text.c_str());
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

// The storage is optional: without one the caller gets a null pointer and errNotFound. On success
// the caller owns the added reference and must release it.
result_t DeserializationError::GetStorage(oxa::IStorage** out) {
  if (!out) return oxa::errInvalidArgument;
  *out = m_storage.get();
  if (!*out) return oxa::errNotFound;
  m_storage->AddRef();
  return oxa::sOk;
}

result_t DeserializationError::GetLocation(oxa::DeserializationErrorLocation& location) {
  try {
    location.nodePath = oxa::types::string8_t(m_nodePath.c_str());
    location.valueName = oxa::types::string8_t(m_valueName.c_str());
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

}  // namespace app_core::standin
