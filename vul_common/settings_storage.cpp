/*
 * Turns the result codes of a storage tree into plain strings and counts, so that code walking a
 * tree needs no error handling, though it cannot tell a failed call from an empty name or a zero
 * count. The name getters differ only in the call they pass to one shared two-step read. Tree
 * creation, by contrast, hands its result codes to the caller.
 */
#include "vul_common/settings_storage.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace vul::tools {

namespace {
const std::string kItemPrefix = "item_";

template <class Read>
std::string ReadNameWith(Read read) {
    std::size_t size = 0;
    result_t r = read(nullptr, &size);
    // The size query must fail with errBufferTooSmall; any other outcome, even success, counts as
    // no name.
    if (OXA_SUCCEEDED(r) || r != oxa::errBufferTooSmall || size == 0)
        return std::string();
    // The spare zero byte is left out of the capacity passed on, so a name filling all size bytes
    // still ends in a terminator.
    std::vector<char> buffer(size + 1, '\0');
    std::size_t capacity = size;
    r = read(buffer.data(), &capacity);
    if (OXA_FAILED(r))
        return std::string();
    return std::string(buffer.data());
}
}  // namespace

std::string GetStorageName(oxa::IStorage* node) {
    if (!node)
        return std::string();
    return ReadNameWith([node](char* buffer, std::size_t* size) { return node->GetName(buffer, size); });
}

std::string GetStorageValueName(oxa::IStorage* node, std::uint32_t index) {
    if (!node)
        return std::string();
    return ReadNameWith(
        [node, index](char* buffer, std::size_t* size) { return node->GetValueName(index, buffer, size); });
}

std::string GetStorageChildName(oxa::IStorage* node, std::uint32_t index) {
    if (!node)
        return std::string();
    return ReadNameWith(
        [node, index](char* buffer, std::size_t* size) { return node->GetChildName(index, buffer, size); });
}

std::uint32_t GetStorageValueCount(oxa::IStorage* node) {
    std::uint32_t count = 0;
    if (!node || OXA_FAILED(node->GetValueCount(&count)))
        return 0;
    return count;
}

std::uint32_t GetStorageChildCount(oxa::IStorage* node) {
    std::uint32_t count = 0;
    if (!node || OXA_FAILED(node->GetChildCount(&count)))
        return 0;
    return count;
}

bool IsArrayItemName(const std::string& name) {
    if (name.size() <= kItemPrefix.size() || name.compare(0, kItemPrefix.size(), kItemPrefix) != 0)
        return false;
    const std::string rest = name.substr(kItemPrefix.size());
    try {
        std::size_t consumed = 0;
        (void)std::stoi(rest, &consumed);
        // std::stoi stops at the first non-digit: for "item_7a" it consumes 1 of 2 characters, so
        // the name is refused.
        return consumed == rest.size();
    } catch (const std::exception&) {
        // Reached when no number can be read ("item_x") or it exceeds int ("item_99999999999").
        return false;
    }
}

result_t CreateStorage(oxa::IServiceLocator* locator, oxa::IIO* stream, bool flag,
                       const oxa::types::string8_t& rootName, oxa::IStorage** out) {
    if (!out)
        return oxa::errInvalidArgument;
    *out = nullptr;
    oxa::objptr_t<oxa::IStorageFactory> factory;
    const result_t found = oxa::GetInterfaceFrom(locator, factory);
    if (OXA_FAILED(found))
        return found;
    if (stream) {
        std::uint64_t size = 0;
        const result_t sized = stream->GetSize(&size);
        if (OXA_FAILED(sized))
            return sized;
        if (size != 0)
            return factory->LoadStorage(stream, flag, out);
    }
    // The stream is null or empty here, and flag has no effect on this path.
    return factory->CreateStorage(stream, rootName.c_str(), out);
}

}  // namespace vul::tools
