// The framework's storage tree in memory: a node with a name, named values in the order they were
// first set, and named children in the order they were created.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "oxa/variant.h"
#include "platform/app_core/ref_counted.h"
#include "vul_common/storage_interfaces.h"

namespace app_core::standin {

class MemoryStorage final : public RefCounted<oxa::IStorage> {
 public:
  // What Commit does for this node; a node without one commits as a success.
  typedef std::function<result_t(MemoryStorage&)> CommitHandler;

  explicit MemoryStorage(std::string name, CommitHandler onCommit = nullptr);

  result_t CreateChild(const char* name, oxa::IStorage** out) override;
  result_t RemoveChild(const char* name) override;
  result_t OpenChild(const char* name, oxa::IStorage** out) override;
  result_t GetName(char* buffer, std::size_t* size) override;
  result_t GetChildCount(std::uint32_t* count) override;
  result_t GetChildName(std::uint32_t index, char* buffer, std::size_t* size) override;
  result_t GetChild(std::uint32_t index, oxa::IStorage** out) override;
  result_t GetValueCount(std::uint32_t* count) override;
  result_t GetValueName(std::uint32_t index, char* buffer, std::size_t* size) override;
  result_t SetValue(const char* name, const oxa::types::variant_t& value, std::uint32_t flags) override;
  result_t GetValue(const char* name, oxa::types::variant_t& value, std::uint32_t flags) override;
  result_t RemoveValue(const char* name) override;
  result_t Commit() override;

  // Read access for the writers of the stand-in (the JSON form).
  const std::string& Name() const noexcept { return m_name; }
  const std::vector<std::pair<std::string, oxa::types::variant_t>>& Values() const noexcept { return m_values; }
  const std::vector<oxa::objptr_t<MemoryStorage>>& Children() const noexcept { return m_children; }

 private:
  std::string m_name;
  CommitHandler m_onCommit;
  std::vector<std::pair<std::string, oxa::types::variant_t>> m_values;
  std::vector<oxa::objptr_t<MemoryStorage>> m_children;
};

// An owning copy of a variant: a reference variant gives a copy of what it points to.
oxa::types::variant_t DereferenceVariant(const oxa::types::variant_t& value);

}  // namespace app_core::standin
