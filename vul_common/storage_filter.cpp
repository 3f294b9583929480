/*
 * Passes writes on to a wrapped storage only where a pattern selects them. CreateStorageFilter
 * turns the patterns into a tree of name segments; each StorageFilter holds its position in that
 * tree, and CreateChild works out the position of the child. Wrapped nodes are opened late, by
 * OpenWrapped up the parent chain, so branches without a match leave no empty nodes. A rejected
 * write still reports success, so the writer needs no knowledge of the filter.
 */
#include "vul_common/storage_filter.h"

#include <new>
#include <vector>

namespace vul::tools::storage_filter {

namespace detail {

namespace {

const std::string kAny = "*";

// The pattern node of a child named name, or null outside every pattern.
const PatternNode* ChildNode(const PatternNode* node, const char* name) {
    if (!node)
        return nullptr;
    if (node->children.empty())
        return node;  // a pattern that ended here covers everything below it
    // The wildcard is looked up first, so it takes precedence over an entry with the exact name.
    // It also accepts a null name, which must not reach the string lookup below.
    const auto any = node->children.find(kAny);
    if (any != node->children.end())
        return &any->second;
    if (!name)
        return nullptr;
    const auto found = node->children.find(name);
    return found == node->children.end() ? nullptr : &found->second;
}

bool ValuePasses(const PatternNode* node, const char* name) {
    if (!node)
        return false;
    // An empty pattern list leaves a root that is childless but not terminal, so nothing passes.
    // Where "a.b" has ended, the node is childless and terminal, so every value passes.
    if (node->children.empty())
        return node->terminal;
    const PatternNode* child = ChildNode(node, name);
    return child && child->terminal;
}

}  // namespace

StorageFilter::StorageFilter(std::unique_ptr<PatternNode> tree, oxa::IStorage* wrapped)
    : m_tree(std::move(tree)), m_node(m_tree.get()), m_wrapped(wrapped) {}

// The reference to the parent keeps the root alive, and with it the pattern tree that node points
// into.
StorageFilter::StorageFilter(std::string name, const PatternNode* node, StorageFilter* parent)
    : m_name(std::move(name)), m_node(node), m_parent(parent) {}

// The recursion ends at the root, which is built with its storage. With pattern "a.b.c", setting c
// on node b creates a, then b, in the wrapped tree.
result_t StorageFilter::OpenWrapped() {
    if (m_wrapped)
        return oxa::sOk;
    if (!m_parent)
        return oxa::errUnexpected;
    result_t r = m_parent->OpenWrapped();
    if (OXA_FAILED(r))
        return r;
    r = m_parent->m_wrapped->CreateChild(m_name.c_str(), m_wrapped.TypedRef());
    return OXA_FAILED(r) ? r : oxa::sOk;
}

result_t StorageFilter::CreateChild(const char* name, oxa::IStorage** out) {
    if (!out)
        return oxa::errInvalidArgument;
    *out = nullptr;
    try {
        const PatternNode* node = ChildNode(m_node, name);
        FilterObject* created = nullptr;
        const result_t made = FilterObject::Create(created, name ? name : "", node, this);
        if (OXA_FAILED(made)) return made;
        oxa::objptr_t<StorageFilter> child(created, false);
        // A selected node is created at once, so it appears even if nothing is written into it;
        // others wait until something below them passes.
        if (node && node->terminal) {
            result_t r = OpenWrapped();
            if (OXA_SUCCEEDED(r))
                r = m_wrapped->CreateChild(name, child->m_wrapped.TypedRef());
            if (OXA_FAILED(r))
                return r;
        }
        *out = child.Detach();
        return oxa::sOk;
    } catch (...) {
        return oxa::ResultFromCurrentException();
    }
}

result_t StorageFilter::SetValue(const char* name, const oxa::types::variant_t& value, std::uint32_t flags) {
    if (!ValuePasses(m_node, name))
        return oxa::sOk;
    const result_t r = OpenWrapped();
    if (OXA_FAILED(r))
        return r;
    return m_wrapped->SetValue(name, value, flags);
}

result_t StorageFilter::Commit() { return m_wrapped ? m_wrapped->Commit() : oxa::sOk; }

result_t StorageFilter::OpenChild(const char*, oxa::IStorage** out) {
    if (out)
        *out = nullptr;
    return oxa::errNotSupported;
}

result_t StorageFilter::GetChild(std::uint32_t, oxa::IStorage** out) {
    if (out)
        *out = nullptr;
    return oxa::errNotSupported;
}

}  // namespace detail

result_t CreateStorageFilter(const PatternList& patterns, oxa::IStorage* wrapped, oxa::IStorage** out) {
    if (!out || !wrapped)
        return oxa::errInvalidArgument;
    try {
        auto tree = std::make_unique<detail::PatternNode>();
        for (const oxa::types::string8_t& pattern : patterns) {
            const std::string text = pattern.std_string();
            std::vector<std::string> segments;
            std::size_t start = 0;
            for (;;) {
                const std::size_t dot = text.find('.', start);
                segments.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
                if (dot == std::string::npos)
                    break;
                start = dot + 1;
            }
            std::size_t first = 0;
            // A pattern of empty segments only, such as ".", leaves node at the root, which then
            // becomes terminal.
            while (first < segments.size() && segments[first].empty())
                ++first;
            detail::PatternNode* node = tree.get();
            // Patterns with a common start share nodes: "a.b" and "a.c" give one a with two
            // children.
            for (std::size_t i = first; i < segments.size(); ++i)
                node = &node->children[segments[i]];
            node->terminal = true;
        }
        detail::FilterObject* created = nullptr;
        const result_t made = detail::FilterObject::Create(created, std::move(tree), wrapped);
        if (OXA_SUCCEEDED(made)) *out = created;
        return made;
    } catch (...) {
        return oxa::ResultFromCurrentException();
    }
}

}  // namespace vul::tools::storage_filter
