/*
 * Keeps a settings tree in memory as two ordered vectors per node, one of values and one of child
 * nodes. Lookups are linear and compare names exactly, so a name occurs at most once in each
 * vector. A node holds a counted reference to each child, and the methods that hand out a child
 * add one for the caller. Values are stored as owned copies made by DereferenceVariant. Nodes have
 * no lock, so threads that share a tree must synchronize outside it.
 */
#include "platform/app_core/memory_storage.h"

#include <cstring>
#include <new>

namespace app_core::standin {

namespace {

using oxa::types::variant_t;

// Serves the usual two calls: one with a null buffer to learn the size, one to copy. The size
// includes the terminator, so "root" needs 5; it is set on success as well as when the buffer is
// too small.
result_t CopyName(const std::string& name, char* buffer, std::size_t* size) {
  if (!size) return oxa::errInvalidArgument;
  const std::size_t needed = name.size() + 1;
  if (!buffer || *size < needed) {
    *size = needed;
    return oxa::errBufferTooSmall;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = needed;
  return oxa::sOk;
}

// Building the result from the pointed-to value, not from the variant, is what turns a reference
// into an owned copy.
template <class V>
variant_t CopyOf(const variant_t& value) {
  const V* target = value.get_if<V>();
  return target ? variant_t(*target) : variant_t();
}

}  // namespace

variant_t DereferenceVariant(const variant_t& value) {
  if (!value.is_reference()) return value;
  // A reference to nothing becomes an empty variant, so the cases below can read the payload.
  if (!value.payload()) return variant_t();
  switch (value.value_type()) {
    case variant_t::vt_bool: return CopyOf<bool>(value);
    case variant_t::vt_int8: return CopyOf<std::int8_t>(value);
    case variant_t::vt_int16: return CopyOf<std::int16_t>(value);
    case variant_t::vt_int32: return CopyOf<std::int32_t>(value);
    case variant_t::vt_int64: return CopyOf<std::int64_t>(value);
    case variant_t::vt_uint8: return CopyOf<std::uint8_t>(value);
    case variant_t::vt_uint16: return CopyOf<std::uint16_t>(value);
    case variant_t::vt_uint32: return CopyOf<std::uint32_t>(value);
    case variant_t::vt_uint64: return CopyOf<std::uint64_t>(value);
    case variant_t::vt_datetime: return CopyOf<oxa::types::variant_datetime_t>(value);
    case variant_t::vt_bytes16: return CopyOf<oxa::types::variant_bytes16_t>(value);
    case variant_t::vt_string8: return CopyOf<oxa::types::string8_t>(value);
    case variant_t::vt_string16: return CopyOf<oxa::types::string16_t>(value);
    case variant_t::vt_struct: return CopyOf<oxa::any_struct_t>(value);
    case variant_t::vt_byte_vector: return CopyOf<oxa::types::byte_vector_t>(value);
    case variant_t::vt_object: return variant_t(value.get_object());
    // This kind and vt_scalar8 have their own Make functions, so the raw payload is read here
    // instead of going through CopyOf.
    case variant_t::vt_byte1:
      return variant_t::MakeByte1(*static_cast<const std::uint8_t*>(value.payload()));
    case variant_t::vt_scalar8:
      return variant_t::MakeScalar8(*static_cast<const std::uint64_t*>(value.payload()));
    default: return variant_t();
  }
}

MemoryStorage::MemoryStorage(std::string name, CommitHandler onCommit)
    : m_name(std::move(name)), m_onCommit(std::move(onCommit)) {}

result_t MemoryStorage::CreateChild(const char* name, oxa::IStorage** out) {
  if (!name || !out) return oxa::errInvalidArgument;
  *out = nullptr;
  try {
    for (const auto& child : m_children) {
      // Creating an existing name opens the existing node with its content, so repeated writes
      // merge into one child.
      if (child->m_name == name) {
        child->AddRef();
        *out = child.get();
        return oxa::sOk;
      }
    }
    // The false makes the pointer take over the initial count of 1 without adding to it. The copy
    // in the list adds the second count, and Detach passes the first to the caller. If push_back
    // throws, the pointer frees the node.
    oxa::objptr_t<MemoryStorage> child(new MemoryStorage(name), false);
    m_children.push_back(child);
    *out = child.Detach();
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

result_t MemoryStorage::RemoveChild(const char* name) {
  if (!name) return oxa::errInvalidArgument;
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    if ((*it)->m_name == name) {
      // Drops the parent's reference; a caller that still holds the child can go on using it.
      m_children.erase(it);
      return oxa::sOk;
    }
  }
  return oxa::errFileNotFound;
}

result_t MemoryStorage::OpenChild(const char* name, oxa::IStorage** out) {
  if (!name || !out) return oxa::errInvalidArgument;
  *out = nullptr;
  for (const auto& child : m_children) {
    if (child->m_name == name) {
      child->AddRef();
      *out = child.get();
      return oxa::sOk;
    }
  }
  return oxa::errFileNotFound;
}

result_t MemoryStorage::GetName(char* buffer, std::size_t* size) { return CopyName(m_name, buffer, size); }

result_t MemoryStorage::GetChildCount(std::uint32_t* count) {
  if (!count) return oxa::errInvalidArgument;
  *count = static_cast<std::uint32_t>(m_children.size());
  return oxa::sOk;
}

result_t MemoryStorage::GetChildName(std::uint32_t index, char* buffer, std::size_t* size) {
  // Indexes are positions in the vector, so removing a child shifts the later ones down by one.
  if (index >= m_children.size()) return oxa::errInvalidIndex;
  return CopyName(m_children[index]->m_name, buffer, size);
}

result_t MemoryStorage::GetChild(std::uint32_t index, oxa::IStorage** out) {
  if (!out) return oxa::errInvalidArgument;
  *out = nullptr;
  if (index >= m_children.size()) return oxa::errInvalidIndex;
  m_children[index]->AddRef();
  *out = m_children[index].get();
  return oxa::sOk;
}

result_t MemoryStorage::GetValueCount(std::uint32_t* count) {
  if (!count) return oxa::errInvalidArgument;
  *count = static_cast<std::uint32_t>(m_values.size());
  return oxa::sOk;
}

result_t MemoryStorage::GetValueName(std::uint32_t index, char* buffer, std::size_t* size) {
  if (index >= m_values.size()) return oxa::errInvalidIndex;
  return CopyName(m_values[index].first, buffer, size);
}

result_t MemoryStorage::SetValue(const char* name, const variant_t& value, std::uint32_t) {
  if (!name) return oxa::errInvalidArgument;
  try {
    // Copied before the search, so running out of memory here leaves the old value in place.
    variant_t copy = DereferenceVariant(value);
    for (auto& entry : m_values) {
      if (entry.first == name) {
        // Replacing in place keeps the position of the first set, which GetValueName reports.
        entry.second = std::move(copy);
        return oxa::sOk;
      }
    }
    m_values.emplace_back(name, std::move(copy));
    return oxa::sOk;
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  }
}

result_t MemoryStorage::GetValue(const char* name, variant_t& value, std::uint32_t) {
  if (!name) return oxa::errInvalidArgument;
  for (const auto& entry : m_values) {
    if (entry.first == name) {
      try {
        value = entry.second;
        return oxa::sOk;
      } catch (const std::bad_alloc&) {
        return oxa::errOutOfMemory;
      }
    }
  }
  // A missing value answers errNotFound and leaves the caller's variant as it was; a missing child
  // answers errFileNotFound.
  return oxa::errNotFound;
}

result_t MemoryStorage::RemoveValue(const char* name) {
  if (!name) return oxa::errInvalidArgument;
  for (auto it = m_values.begin(); it != m_values.end(); ++it) {
    if (it->first == name) {
      m_values.erase(it);
      return oxa::sOk;
    }
  }
  return oxa::errNotFound;
}

// Runs this node's handler without visiting children. Those made by CreateChild have no handler,
// so committing one succeeds and does nothing.
result_t MemoryStorage::Commit() { return m_onCommit ? m_onCommit(*this) : oxa::sOk; }

}  // namespace app_core::standin
