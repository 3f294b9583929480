// A write-only storage tree that wraps another and lets through only the child nodes and values
// whose dotted path matches one of a list of patterns ("*" matches any one name). Nodes of the
// wrapped tree are created only when something below them passes.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "oxa/allocator.h"
#include "oxa/object.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_common/storage_interfaces.h"

namespace vul::tools::storage_filter {

typedef oxa::types::vector_t<oxa::types::string8_t> PatternList;

namespace detail {

struct PatternNode {
    std::map<std::string, PatternNode> children;
    // Some pattern ends here.
    bool terminal = false;
};

// One node of the filter tree. Made concrete by oxa::detail::ObjectImpl with the
// oxa::abi_v2_allocator (FilterObject), which answers ids 0 and 0xFCBEDE64 (oxa::IStorage).
class StorageFilter : public oxa::object::Ifaces<oxa::IStorage> {
public:
    // The root filter over the wrapped storage, owning the pattern tree.
    StorageFilter(std::unique_ptr<PatternNode> tree, oxa::IStorage* wrapped);
    // A child filter for the node name below parent; node is null outside every pattern.
    StorageFilter(std::string name, const PatternNode* node, StorageFilter* parent);

    result_t CreateChild(const char* name, oxa::IStorage** out) override;
    result_t SetValue(const char* name, const oxa::types::variant_t& value, std::uint32_t flags) override;
    result_t Commit() override;

    // The filter is write-only: everything else is 0x80000042.
    result_t RemoveChild(const char*) override { return oxa::errNotSupported; }
    result_t OpenChild(const char*, oxa::IStorage** out) override;
    result_t GetName(char*, std::size_t*) override { return oxa::errNotSupported; }
    result_t GetChildCount(std::uint32_t*) override { return oxa::errNotSupported; }
    result_t GetChildName(std::uint32_t, char*, std::size_t*) override { return oxa::errNotSupported; }
    result_t GetChild(std::uint32_t, oxa::IStorage** out) override;
    result_t GetValueCount(std::uint32_t*) override { return oxa::errNotSupported; }
    result_t GetValueName(std::uint32_t, char*, std::size_t*) override { return oxa::errNotSupported; }
    result_t GetValue(const char*, oxa::types::variant_t&, std::uint32_t) override { return oxa::errNotSupported; }
    result_t RemoveValue(const char*) override { return oxa::errNotSupported; }

protected:
    ~StorageFilter() = default;

private:
    // Opens (creates) the wrapped node of this filter and of its parents as needed.
    result_t OpenWrapped();

    std::string m_name;
    std::unique_ptr<PatternNode> m_tree;
    const PatternNode* m_node;
    oxa::objptr_t<oxa::IStorage> m_wrapped;
    oxa::objptr_t<StorageFilter> m_parent;
};

typedef oxa::detail::ObjectImpl<StorageFilter, oxa::abi_v2_allocator> FilterObject;

}  // namespace detail

// The root filter over wrapped with one reference for the caller. Patterns are split at ".";
// leading empty segments are skipped.
result_t CreateStorageFilter(const PatternList& patterns, oxa::IStorage* wrapped, oxa::IStorage** out);

}  // namespace vul::tools::storage_filter
