/*
 * Moves settings structures into and out of a storage tree, guided by field tables from the
 * descriptor cache instead of code per type. Walker recurses through the fields: a plain field is
 * a value, a structure is a child node, an array is a child with item_ entries, and a base
 * structure shares the node of its derived one. WithPlainType picks the C type for PlainToVariant
 * and VariantToPlain. Deserialize finds the root type by the stored unique_id, so a tree written
 * with serializeNoIds lacks what it needs.
 */
#include "platform/app_core/settings_serializer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "oxa/text.h"
#include "oxa/variant.h"
#include "oxa/vector.h"
#include "platform/app_core/deserialization_error.h"

namespace app_core::standin {

namespace {

using oxa::types::string16_t;
using oxa::types::string8_t;
using oxa::types::variant_datetime_t;
using oxa::types::variant_t;
namespace ft = oxa::field_types;

// The value that holds a structure's serid. Deserialize reads it at the root alone. In array nodes
// it stands beside the elements, and ElementNames skips it because it is not an item_ name.
constexpr const char* kIdName = "unique_id";

// A failure while reading a tree, with where it happened.
struct ReadFailure {
  result_t code;
  std::string text;
  // Held by a counted pointer because the walk lets go of its child nodes while it returns, before
  // Deserialize builds the error object.
  oxa::objptr_t<oxa::IStorage> node;
  // Dotted field names from the root, for example "servers.item_0002"; empty for the root itself.
  std::string path;
  // The value, field or element concerned; empty when the failure belongs to the node as a whole.
  std::string valueName;
};

// The raw form of every framework vector (the layout is fixed by the framework).
struct RawVector {
  // Elements fill the bytes from begin to end, and the block reaches to capEnd. A null begin means
  // that there is no block.
  char* begin;
  char* end;
  char* capEnd;
  // The source of the block. When it is null, the block comes from malloc and goes back to free.
  oxa::IAllocator* allocator;
};
// Guards the casts between this struct and vector_t. It compares sizes, not the order of the
// members, so a change of order would pass unnoticed.
static_assert(sizeof(RawVector) == sizeof(oxa::types::vector_t<int>), "a framework vector is four pointers");

// Hands out one preset block: lets a descriptor's construct operation build an element in place.
class PlacementAllocator final : public oxa::IAllocator {
 public:
  explicit PlacementAllocator(void* slot) : m_slot(slot) {}
  // ReadArray keeps this object on its stack, so the count is fixed and Release must not delete
  // anything.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }
  result_t QueryInterface(oxa::iid_t, void**) override { return oxa::errInterfaceNotSupported; }
  void* Allocate(std::size_t) override {
    // The slot is given out once. A second request gets null instead of the memory already in use.
    void* slot = m_slot;
    m_slot = nullptr;
    return slot;
  }
  void* Reallocate(void*, std::size_t) override { return nullptr; }
  // The slot lies inside the vector's block, which is freed as a whole elsewhere.
  void Free(void*) override {}

 private:
  void* m_slot;
};

// Pads to at least four digits: 7 gives item_0007 and 12345 gives item_12345. Beyond 9999 the
// names no longer sort as text, which is why ElementNames orders them by number.
std::string ItemName(std::size_t index) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "item_%04zu", index);
  return buffer;
}

// The element number of an "item_" name, or -1.
long long ItemNumber(const std::string& name) {
  // The bare prefix is refused as well: at least one digit must follow it.
  if (name.size() <= 5 || name.compare(0, 5, "item_") != 0) return -1;
  const char* digits = name.c_str() + 5;
  for (const char* p = digits; *p; ++p)
    if (*p < '0' || *p > '9') return -1;
  // strtoll reports overflow through errno but does not clear it, so an old error would otherwise
  // spoil a good number.
  errno = 0;
  const long long n = std::strtoll(digits, nullptr, 10);
  return errno == 0 ? n : -1;
}

std::string ReadName(oxa::IStorage* node, std::uint32_t index, bool child) {
  std::size_t size = 0;
  // The first call passes no buffer and is made just to learn the size.
  result_t r = child ? node->GetChildName(index, nullptr, &size) : node->GetValueName(index, nullptr, &size);
  // "Buffer too small" is the expected answer here. Another failure gives an empty name, which
  // ItemNumber later rejects.
  if (r != oxa::errBufferTooSmall && OXA_FAILED(r)) return std::string();
  // One zero byte beyond the reported size keeps the text terminated when it is read back as a C
  // string.
  std::vector<char> buffer(size + 1, '\0');
  r = child ? node->GetChildName(index, buffer.data(), &size) : node->GetValueName(index, buffer.data(), &size);
  return OXA_SUCCEEDED(r) ? std::string(buffer.data()) : std::string();
}

// Carries a type as a function argument. A generic lambda gets it back as decltype(tag)::type, and
// no value of that type has to be built.
template <class T>
struct TypeTag {
  typedef T type;
};

// Calls f with the C type of a plain type code; false for a code that is not plain.
template <class F>
bool WithPlainType(std::uint32_t code, F&& f) {
  // Runs f at most once, but compiles it for each listed type, so a lambda passed here must be
  // valid for all of them. Callers mask the code with ft::typeMask first, since flag bits would
  // match no case.
  switch (code) {
    case ft::boolean: f(TypeTag<bool>()); return true;
    case ft::uint8: f(TypeTag<std::uint8_t>()); return true;
    case ft::int8: f(TypeTag<std::int8_t>()); return true;
    case ft::uint16: f(TypeTag<std::uint16_t>()); return true;
    case ft::int16: f(TypeTag<std::int16_t>()); return true;
    case ft::uint32: f(TypeTag<std::uint32_t>()); return true;
    case ft::int32: f(TypeTag<std::int32_t>()); return true;
    case ft::uint64: f(TypeTag<std::uint64_t>()); return true;
    case ft::int64: f(TypeTag<std::int64_t>()); return true;
    case ft::float64: f(TypeTag<double>()); return true;
    case ft::float32: f(TypeTag<float>()); return true;
    case ft::string8: f(TypeTag<string8_t>()); return true;
    case ft::string16: f(TypeTag<string16_t>()); return true;
    case ft::datetime: f(TypeTag<variant_datetime_t>()); return true;
    default: return false;
  }
}

// ---- plain values to variants

template <class T>
std::string NumberText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "1" : "0";
  } else if constexpr (std::is_floating_point_v<T>) {
    char buffer[64];
    // 9 significant digits for a float and 17 for a double are enough to read back the same
    // number; 0.1f is written as 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.*g", std::is_same_v<T, float> ? 9 : 17, static_cast<double>(value));
    return buffer;
  } else if constexpr (std::is_signed_v<T>) {
    return std::to_string(static_cast<long long>(value));
  } else {
    return std::to_string(static_cast<unsigned long long>(value));
  }
}

// With typed set, integers, booleans, 8-bit text and times keep their own kind; without it they
// become UTF-16 text, so 5 is stored as "5". Floating-point numbers are stored as text in both
// modes, which is the form VariantToPlain reads.
template <class T>
variant_t PlainToVariant(const T& value, bool typed) {
  if constexpr (std::is_same_v<T, string16_t>) {
    return variant_t(value);
  } else if constexpr (std::is_same_v<T, string8_t>) {
    if (typed) return variant_t(value);
    try {
      return variant_t(oxa::text::Cast<string16_t>(value));
    } catch (const std::bad_cast&) {
      // Text that cannot be converted is widened byte by byte, so writing goes on instead of
      // failing. Passing c_str() ends it at the first zero byte.
      return variant_t(oxa::text::WidenBytes(value.c_str()));
    }
  } else if constexpr (std::is_same_v<T, variant_datetime_t>) {
    if (typed) return variant_t(value);
    // As text, a time is its tick count in decimal, which VariantToPlain parses back.
    return variant_t(oxa::text::WidenBytes(std::to_string(value.ticks).c_str()));
  } else if constexpr (std::is_floating_point_v<T>) {
    if (typed) return variant_t(NumberText(value).c_str());
    return variant_t(oxa::text::WidenBytes(NumberText(value).c_str()));
  } else {
    if (typed) return variant_t(value);
    return variant_t(oxa::text::WidenBytes(NumberText(value).c_str()));
  }
}

// ---- variants to plain values

// The text of a text variant (UTF-16 as UTF-8), or nothing.
bool VariantText(const variant_t& value, std::string& text) {
  // On false the text is left as it was, so callers must look at the result before using it.
  if (const string8_t* narrow = value.get_if<string8_t>()) {
    text = narrow->std_string();
    return true;
  }
  if (const string16_t* wide = value.get_if<string16_t>()) {
    text = oxa::text::Utf16ToUtf8(*wide);
    return true;
  }
  return false;
}

// A variant's integer value of any integer kind.
bool VariantInteger(const variant_t& value, long long& signedValue, unsigned long long& unsignedValue,
                    bool& isSigned) {
  // Sets one of the two numbers, and isSigned tells which. Two variables are needed because no
  // single 64-bit type holds both -1 and the largest uint64. Text and times are not integers here.
  switch (value.value_type()) {
    case variant_t::vt_bool: unsignedValue = *value.get_if<bool>() ? 1 : 0; isSigned = false; return true;
    case variant_t::vt_int8: signedValue = *value.get_if<std::int8_t>(); isSigned = true; return true;
    case variant_t::vt_int16: signedValue = *value.get_if<std::int16_t>(); isSigned = true; return true;
    case variant_t::vt_int32: signedValue = *value.get_if<std::int32_t>(); isSigned = true; return true;
    case variant_t::vt_int64: signedValue = *value.get_if<std::int64_t>(); isSigned = true; return true;
    case variant_t::vt_uint8: unsignedValue = *value.get_if<std::uint8_t>(); isSigned = false; return true;
    case variant_t::vt_uint16: unsignedValue = *value.get_if<std::uint16_t>(); isSigned = false; return true;
    case variant_t::vt_uint32: unsignedValue = *value.get_if<std::uint32_t>(); isSigned = false; return true;
    case variant_t::vt_uint64: unsignedValue = *value.get_if<std::uint64_t>(); isSigned = false; return true;
    default: return false;
  }
}

// Changes ASCII letters alone, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Reads an optional sign and decimal digits to the end of the text.
bool ParseSigned(const std::string& text, long long& out) {
  // The filter lets through signs and digits, and lexical_cast then rejects misplaced signs such
  // as "1-2" and numbers out of range.
  if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) return false;
  try {
    out = boost::lexical_cast<long long>(text);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

bool ParseUnsigned(const std::string& text, unsigned long long& out) {
  // The minus sign is left out on purpose: lexical_cast to an unsigned type would accept "-1" and
  // wrap it to a huge number.
  if (text.empty() || text.find_first_not_of("+0123456789") != std::string::npos) return false;
  try {
    out = boost::lexical_cast<unsigned long long>(text);
    return true;
  } catch (const boost::bad_lexical_cast&) {
    return false;
  }
}

// Converts a stored variant to the field's C type and returns false when the kind or the range
// does not fit. The target is assigned on success alone, so a refused value does not disturb a
// default.
template <class T>
bool VariantToPlain(const variant_t& value, T& out) {
  std::string text;
  // Prepared once for the time, boolean and number branches; the two string branches look at the
  // variant itself.
  const bool isText = VariantText(value, text);
  if constexpr (std::is_same_v<T, string16_t>) {
    if (const string16_t* wide = value.get_if<string16_t>()) {
      out = *wide;
      return true;
    }
    if (const string8_t* narrow = value.get_if<string8_t>()) {
      try {
        out = oxa::text::Cast<string16_t>(*narrow);
        return true;
      } catch (const std::bad_cast&) {
        // Stricter than the writing side: narrow text that cannot be converted is refused, not
        // widened.
        return false;
      }
    }
    return false;
  } else if constexpr (std::is_same_v<T, string8_t>) {
    if (const string8_t* narrow = value.get_if<string8_t>()) {
      out = *narrow;
      return true;
    }
    if (const string16_t* wide = value.get_if<string16_t>()) {
      out = string8_t(oxa::text::ToNativeString(*wide).c_str());
      return true;
    }
    return false;
  } else if constexpr (std::is_same_v<T, variant_datetime_t>) {
    if (const variant_datetime_t* time = value.get_if<variant_datetime_t>()) {
      out = *time;
      return true;
    }
    long long ticks = 0;
    // Without a time variant, the ticks must come as signed decimal text.
    if (!isText || !ParseSigned(text, ticks)) return false;
    out.ticks = ticks;
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (isText) {
      // Case does not matter, but the words are fixed: "Yes" is true, while "2" is refused
      // although an integer variant of 2 counts as true.
      const std::string lower = Lower(text);
      if (lower == "1" || lower == "true" || lower == "yes") {
        out = true;
        return true;
      }
      if (lower == "0" || lower == "false" || lower == "no") {
        out = false;
        return true;
      }
      return false;
    }
    long long s = 0;
    unsigned long long u = 0;
    bool isSigned = false;
    if (!VariantInteger(value, s, u, isSigned)) return false;
    out = isSigned ? s != 0 : u != 0;
    return true;
  } else if constexpr (std::is_floating_point_v<T>) {
    // Floating-point fields are read from text, the form in which PlainToVariant stores them.
    if (!isText) return false;
    try {
      out = boost::lexical_cast<T>(text);
      return true;
    } catch (const boost::bad_lexical_cast&) {
      return false;
    }
  } else {
    long long s = 0;
    unsigned long long u = 0;
    bool isSigned = false;
    if (isText) {
      // A leading minus chooses the signed parser. Other text goes through the unsigned one, so
      // that the upper half of the uint64 range, such as 18446744073709551615, can be read.
      if (!text.empty() && text[0] == '-') {
        if (!ParseSigned(text, s)) return false;
        isSigned = true;
      } else if (!ParseUnsigned(text, u)) {
        return false;
      }
    } else if (!VariantInteger(value, s, u, isSigned)) {
      return false;
    }
    if (isSigned) {
      // Comes before the comparison with the minimum: a negative number never fits an unsigned
      // field.
      if (s < 0 && std::is_unsigned_v<T>) return false;
      if (s >= 0) {
        // A signed number that is not negative joins the unsigned path, so one upper-limit check
        // serves both. For an int8 field, -128 passes the minimum check above it and -129 does
        // not.
        u = static_cast<unsigned long long>(s);
        isSigned = false;
      } else if (s < static_cast<long long>(std::numeric_limits<T>::min())) {
        return false;
      } else {
        out = static_cast<T>(s);
        return true;
      }
    }
    // For a uint8 field the limit is 255, so 255 is stored and 300 is refused instead of being cut
    // to 44.
    if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(u);
    return true;
  }
}

// ---- the walk

class Walker {
 public:
  Walker(oxa::IStructureDescriptorCache* descriptors, oxa::IAllocator* allocator)
      : m_descriptors(descriptors), m_allocator(allocator) {}

  // Null covers a missing cache as well as an unknown id. The walk relies on this to tell fields
  // apart: an id without a descriptor is treated as a plain type code.
  const oxa::detail::structure_descriptor* Find(std::uint32_t serid) const {
    const oxa::detail::structure_descriptor* descriptor = nullptr;
    if (!m_descriptors || OXA_FAILED(m_descriptors->GetDescriptor(serid, &descriptor))) return nullptr;
    return descriptor;
  }

  static bool IsArray(const oxa::detail::field_descriptor& field) {
    return (field.flags & (oxa::fieldFlagArray | oxa::detail::fieldFlagVector)) != 0;
  }

  result_t Write(const oxa::detail::structure_descriptor* descriptor, const char* object, oxa::IStorage* node,
                 std::uint32_t flags) const {
    // A structure without a field table has nothing to write and counts as a success.
    if (!descriptor->fields) return oxa::sOk;
    const bool typed = (flags & oxa::serializeTypedValues) != 0;
    const bool ids = (flags & oxa::serializeNoIds) == 0;
    // The table has no length; an entry with the end marker in its flags closes it.
    for (const oxa::detail::field_descriptor* field = descriptor->fields; field->flags != oxa::detail::fieldFlagsEnd;
         ++field) {
      const char* at = object + field->offset;
      if (field->flags & oxa::detail::fieldFlagBaseStructure) {
        const oxa::detail::structure_descriptor* base = Find(field->typeId);
        if (!base) return oxa::errMetaInfoNotFound;
        // The same node is passed on, so base fields appear beside the derived ones. The base's
        // own id is not written.
        result_t r = Write(base, at, node, flags);
        if (OXA_FAILED(r)) return r;
        continue;
      }
      // Null means that the field, or the array's element, is of a plain type.
      const oxa::detail::structure_descriptor* structure = Find(field->typeId);
      if (IsArray(*field)) {
        oxa::objptr_t<oxa::IStorage> child;
        result_t r = node->CreateChild(field->name, child.TypedRef());
        if (OXA_FAILED(r)) return r;
        // The array node is not a structure, so its id stays empty; each structure element below
        // carries its own.
        if (ids && OXA_FAILED(r = child->SetValue(kIdName, variant_t(), 0))) return r;
        if (structure) {
          const RawVector* raw = reinterpret_cast<const RawVector*>(at);
          // The element type is known by its size alone, so the count comes from bytes: 96 bytes
          // of 24-byte elements make 4. The null check covers a vector that has no block.
          const std::size_t count = raw->begin ? static_cast<std::size_t>(raw->end - raw->begin) / structure->size : 0;
          for (std::size_t i = 0; i < count; ++i) {
            oxa::objptr_t<oxa::IStorage> element;
            if (OXA_FAILED(r = child->CreateChild(ItemName(i).c_str(), element.TypedRef()))) return r;
            if (ids && OXA_FAILED(r = element->SetValue(kIdName, variant_t(structure->serid), 0))) return r;
            // Elements are reached by stepping in bytes: element 2 of size 24 starts 48 bytes
            // after begin.
            if (OXA_FAILED(r = Write(structure, raw->begin + i * structure->size, element.get(), flags))) return r;
          }
          continue;
        }
        // Two outcomes come out of the lambda: the returned flag tells whether the type code was
        // known, and this variable keeps the first storage failure, which also ends the loop.
        result_t written = oxa::sOk;
        const bool plain = WithPlainType(field->typeId & ft::typeMask, [&](auto tag) {
          typedef typename decltype(tag)::type T;
          const auto& items = *reinterpret_cast<const oxa::types::vector_t<T>*>(at);
          for (std::size_t i = 0; i < items.size() && OXA_SUCCEEDED(written); ++i)
            written = child->SetValue(ItemName(i).c_str(), PlainToVariant(items[i], typed), 0);
        });
        // Reached for an unknown code, including a structure id that the cache cannot resolve.
        if (!plain) return oxa::errInvalidType;
        if (OXA_FAILED(written)) return written;
        continue;
      }
      if (structure) {
        oxa::objptr_t<oxa::IStorage> child;
        result_t r = node->CreateChild(field->name, child.TypedRef());
        if (OXA_FAILED(r)) return r;
        // The id goes into the child before its fields, so it is the first value of a newly made
        // node.
        if (ids && OXA_FAILED(r = child->SetValue(kIdName, variant_t(structure->serid), 0))) return r;
        if (OXA_FAILED(r = Write(structure, at, child.get(), flags))) return r;
        continue;
      }
      result_t written = oxa::sOk;
      const bool plain = WithPlainType(field->typeId & ft::typeMask, [&](auto tag) {
        typedef typename decltype(tag)::type T;
        written = node->SetValue(field->name, PlainToVariant(*reinterpret_cast<const T*>(at), typed), 0);
      });
      if (!plain) return oxa::errInvalidType;
      if (OXA_FAILED(written)) return written;
    }
    return oxa::sOk;
  }

  // Fills the fields of a default-built structure from the node; fields without a value or node
  // keep their defaults.
  bool Read(const oxa::detail::structure_descriptor* descriptor, char* object, oxa::IStorage* node,
            const std::string& path, ReadFailure& failure) const {
    // Nothing to fill, so the object keeps the state its construct operation gave it.
    if (!descriptor->fields) return true;
    for (const oxa::detail::field_descriptor* field = descriptor->fields; field->flags != oxa::detail::fieldFlagsEnd;
         ++field) {
      char* at = object + field->offset;
      if (field->flags & oxa::detail::fieldFlagBaseStructure) {
        const oxa::detail::structure_descriptor* base = Find(field->typeId);
        if (!base) return Fail(failure, oxa::errMetaInfoNotFound, "Unknown base structure", node, path, field->name);
        // Base fields are looked up in the same node and under the same path, matching how Write
        // lays them out.
        if (!Read(base, at, node, path, failure)) return false;
        continue;
      }
      // Built for failure reports: field "port" under path "server" gives "server.port". Lookups
      // in the tree use the plain field name.
      const std::string childPath = path.empty() ? std::string(field->name) : path + "." + field->name;
      const oxa::detail::structure_descriptor* structure = Find(field->typeId);
      if (IsArray(*field)) {
        if (!ReadArray(*field, structure, at, node, path, childPath, failure)) return false;
        continue;
      }
      if (structure) {
        oxa::objptr_t<oxa::IStorage> child;
        // A node that cannot be opened is taken as missing, so the nested structure keeps its
        // defaults. Trees with fewer fields than the structure therefore still load.
        if (OXA_FAILED(node->OpenChild(field->name, child.TypedRef()))) continue;
        if (!Read(structure, at, child.get(), childPath, failure)) return false;
        continue;
      }
      variant_t value;
      if (OXA_FAILED(node->GetValue(field->name, value, 0))) continue;
      // Unlike a missing value, one that is present but does not convert stops the whole read.
      if (!ReadPlain(field->typeId, value, at))
        return Fail(failure, oxa::errInvalidArgument, std::string("Cannot convert the value of ") + field->name, node,
                    path, field->name);
    }
    return true;
  }

 private:
  // Records the failure and returns false, so that callers can report and leave in one statement.
  static bool Fail(ReadFailure& failure, result_t code, std::string text, oxa::IStorage* node, const std::string& path,
                   const std::string& valueName) {
    failure.code = code;
    failure.text = std::move(text);
    failure.node.reset(node);
    failure.path = path;
    failure.valueName = valueName;
    return false;
  }

  static bool ReadPlain(std::uint32_t typeId, const variant_t& value, char* at) {
    bool converted = false;
    const bool plain = WithPlainType(typeId & ft::typeMask, [&](auto tag) {
      typedef typename decltype(tag)::type T;
      converted = VariantToPlain(value, *reinterpret_cast<T*>(at));
    });
    // False covers both an unknown type code and a value that did not convert.
    return plain && converted;
  }

  // The element names of a node's values or children, ordered by their numbers.
  static std::vector<std::string> ElementNames(oxa::IStorage* node, bool children) {
    std::uint32_t count = 0;
    // A failed count is treated as zero, so the array reads as empty.
    if (OXA_FAILED(children ? node->GetChildCount(&count) : node->GetValueCount(&count))) count = 0;
    std::vector<std::pair<long long, std::string>> found;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string name = ReadName(node, i, children);
      const long long number = ItemNumber(name);
      // Drops names that are not elements, such as unique_id.
      if (number >= 0) found.emplace_back(number, std::move(name));
    }
    // Orders by number, because storage order and text order may both differ from it. Gaps close
    // up: item_0002 and item_0005 become elements 0 and 1. Equal numbers, such as item_1 and
    // item_0001, keep their storage order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (auto& entry : found) names.push_back(std::move(entry.second));
    return names;
  }

  bool ReadArray(const oxa::detail::field_descriptor& field, const oxa::detail::structure_descriptor* structure,
                 char* at, oxa::IStorage* node, const std::string& path, const std::string& childPath,
                 ReadFailure& failure) const {
    // A byte array may come as one byte-vector value in place of the node.
    if ((field.typeId & ft::typeMask) == ft::uint8 && !structure) {
      variant_t bytes;
      if (OXA_SUCCEEDED(node->GetValue(field.name, bytes, 0))) {
        const oxa::types::byte_vector_t* vector = bytes.get_if<oxa::types::byte_vector_t>();
        // Once a value of this name exists it must be a byte vector; the child node is not tried
        // as a second choice.
        if (!vector) return Fail(failure, oxa::errInvalidArgument, "Not a byte array", node, path, field.name);
        auto& items = *reinterpret_cast<oxa::types::vector_t<std::uint8_t>*>(at);
        // Stored elements replace the default ones; they are not added to them.
        items.clear();
        for (std::uint8_t b : *vector) items.push_back(b);
        return true;
      }
    }
    oxa::objptr_t<oxa::IStorage> child;
    // A missing node keeps the default elements, while a node that exists without elements leaves
    // the array empty.
    if (OXA_FAILED(node->OpenChild(field.name, child.TypedRef()))) return true;
    if (structure) {
      const std::vector<std::string> names = ElementNames(child.get(), true);
      RawVector* raw = reinterpret_cast<RawVector*>(at);
      // Destroys and frees the default elements before the block pointer is overwritten below.
      ClearRaw(*raw, structure);
      if (names.empty()) return true;
      const std::size_t bytes = names.size() * structure->size;
      // The block must come from the vector's own allocator, or from malloc when there is none,
      // because it is later released the same way.
      char* block = static_cast<char*>(raw->allocator ? raw->allocator->Allocate(bytes) : std::malloc(bytes));
      if (!block) return Fail(failure, oxa::errOutOfMemory, "Out of memory", child.get(), childPath, "");
      // Starts as an empty vector with capacity, so the array is in a consistent state if a later
      // step fails.
      raw->begin = raw->end = block;
      raw->capEnd = block + bytes;
      for (std::size_t i = 0; i < names.size(); ++i) {
        // The construct operation takes its memory from an allocator; this one points it at the
        // next free place in the block.
        PlacementAllocator placement(raw->end);
        if (!structure->operations || !structure->operations->construct(&placement))
          return Fail(failure, oxa::errOutOfMemory, "Cannot build an element", child.get(), childPath, names[i]);
        char* element = raw->end;
        // Moves on after the element is built, so the range never covers raw memory. If the third
        // of three 24-byte elements cannot be built, end stays at 48 bytes and two elements are
        // destroyed later.
        raw->end += structure->size;
        oxa::objptr_t<oxa::IStorage> elementNode;
        // The element has been built already, so skipping the read leaves it with its defaults.
        if (OXA_FAILED(child->OpenChild(names[i].c_str(), elementNode.TypedRef()))) continue;
        if (!Read(structure, element, elementNode.get(), childPath + "." + names[i], failure)) return false;
      }
      return true;
    }
    const std::vector<std::string> names = ElementNames(child.get(), false);
    // Carries a conversion failure out of the lambda, whose own return leaves just the lambda.
    bool ok = true;
    const bool plain = WithPlainType(field.typeId & ft::typeMask, [&](auto tag) {
      typedef typename decltype(tag)::type T;
      auto& items = *reinterpret_cast<oxa::types::vector_t<T>*>(at);
      items.clear();
      for (const std::string& name : names) {
        variant_t value;
        T item{};
        if (OXA_FAILED(child->GetValue(name.c_str(), value, 0)) || !VariantToPlain(value, item)) {
          ok = Fail(failure, oxa::errInvalidArgument, "Cannot convert the value of " + name, child.get(), childPath,
                    name);
          return;
        }
        items.push_back(std::move(item));
      }
    });
    // Checked before ok, because with an unknown type code the lambda never ran and ok is still
    // true.
    if (!plain) return Fail(failure, oxa::errInvalidType, "Unknown element type", node, path, field.name);
    return ok;
  }

  // Destroys the elements, returns the block to where it came from and leaves an empty vector. The
  // allocator pointer stays, since ReadArray allocates the new block from it.
  static void ClearRaw(RawVector& raw, const oxa::detail::structure_descriptor* structure) {
    if (raw.begin) {
      for (char* p = raw.begin; p < raw.end; p += structure->size)
        if (structure->operations && structure->operations->destroy) structure->operations->destroy(p);
      if (raw.allocator)
        raw.allocator->Free(raw.begin);
      else
        std::free(raw.begin);
    }
    raw.begin = raw.end = raw.capEnd = nullptr;
  }

  // Plain borrowed pointers: a Walker lives within one Serialize or Deserialize call, while
  // SettingsSerializer holds the objects.
  oxa::IStructureDescriptorCache* m_descriptors;
  oxa::IAllocator* m_allocator;
};

}  // namespace

SettingsSerializer::SettingsSerializer(oxa::IStructureDescriptorCache* descriptors, oxa::IAllocator* allocator)
    : m_descriptors(descriptors), m_allocator(allocator) {}

result_t SettingsSerializer::Serialize(const oxa::any_struct_t& settings, oxa::IStorage* storage, std::uint32_t flags,
                                       std::uint32_t) {
  if (!storage || settings.empty() || !settings.descriptor()) return oxa::errInvalidArgument;
  try {
    Walker walker(m_descriptors.get(), m_allocator.get());
    // The holder's descriptor may carry the id only; the cache has the field table.
    const oxa::detail::structure_descriptor* descriptor = walker.Find(settings.serid());
    // Without a cached entry the holder's own descriptor is used, with whatever field table it
    // has.
    if (!descriptor) descriptor = settings.descriptor();
    // The root id is written here because Write sets ids on the child nodes it creates, not on the
    // node it is given.
    if ((flags & oxa::serializeNoIds) == 0) {
      const result_t r = storage->SetValue(kIdName, variant_t(descriptor->serid), 0);
      if (OXA_FAILED(r)) return r;
    }
    return walker.Write(descriptor, static_cast<const char*>(settings.get()), storage, flags);
  } catch (const std::bad_alloc&) {
    // Exceptions end here as result codes, so none of these leaves through the interface. What was
    // written to the storage before the failure stays there.
    return oxa::errOutOfMemory;
  } catch (const std::length_error&) {
    return oxa::errOutOfMemory;
  }
}

result_t SettingsSerializer::Deserialize(oxa::any_struct_t& settings, oxa::IStorage* storage, std::uint32_t,
                                         oxa::IDeserializationError** error) {
  // Cleared first, so the caller finds null on each path that builds no error object.
  if (error) *error = nullptr;
  if (!storage) return oxa::errInvalidArgument;
  ReadFailure failure{oxa::sOk, std::string(), nullptr, std::string(), std::string()};
  try {
    Walker walker(m_descriptors.get(), m_allocator.get());
    variant_t id;
    const std::uint32_t* serid = nullptr;
    if (OXA_SUCCEEDED(storage->GetValue(kIdName, id, 0))) serid = id.get_if<std::uint32_t>();
    const oxa::detail::structure_descriptor* descriptor = serid ? walker.Find(*serid) : nullptr;
    // A missing id, an unknown type and a type that cannot be constructed all end as the same
    // failure, reported against unique_id.
    if (!descriptor || !descriptor->operations || !descriptor->operations->construct) {
      failure = ReadFailure{oxa::errMetaInfoNotFound, "Unknown settings type", oxa::objptr_t<oxa::IStorage>(storage),
                            std::string(), kIdName};
    } else {
      void* object = descriptor->operations->construct(m_allocator.get());
      if (!object) return oxa::errOutOfMemory;
      oxa::any_struct_t built;
      // Ownership passes to the holder before reading starts, so a failed read or an exception
      // still destroys the half-filled object.
      built.adopt(object, descriptor, m_allocator.get());
      if (walker.Read(descriptor, static_cast<char*>(object), storage, std::string(), failure)) {
        // The caller's settings are replaced after the complete read has succeeded; on failure
        // they keep their old content.
        settings = std::move(built);
        return oxa::sOk;
      }
    }
  } catch (const std::bad_alloc&) {
    return oxa::errOutOfMemory;
  } catch (const std::length_error&) {
    return oxa::errOutOfMemory;
  }
  // The error object is an optional extra. If it cannot be allocated the pointer is null, and the
  // result code still tells the cause.
  if (error) {
    try {
      *error = new DeserializationError(failure.code, failure.text, failure.node.get(), failure.path,
                                        failure.valueName);
    } catch (const std::bad_alloc&) {
      *error = nullptr;
    }
  }
  return failure.code;
}

}  // namespace app_core::standin
