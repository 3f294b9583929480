#include "vul_common/settings_write_out.h"

#include <sstream>
#include <utility>

#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_common/settings_storage.h"
#include "vul_common/settings_tools.h"
#include "vul_common/settings_update.h"

namespace vul::tools {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr const char* kSource = "vul_common/settings_tools";

void Check(result_t r, int line) {
    if (OXA_FAILED(r))
        throw oxa::CheckResultFailedException(kSource, line, r);
}

}  // namespace

void CopyFilteredStorage(oxa::IStorage* from, std::set<std::string>& filters, std::string prefix,
                         oxa::IStorage*& destination) {
    if (!prefix.empty())
        prefix += ".";
    const std::uint32_t values = GetStorageValueCount(from);
    for (std::uint32_t i = 0; i < values; ++i) {
        const std::string name = GetStorageValueName(from, i);
        const auto filter = filters.find(prefix + name);
        if (filter == filters.end())
            continue;
        oxa::objptr_t<oxa::IStorage> target(destination);
        if (IsArrayItemName(name))
            Check(destination->CreateChild(GetStorageName(from).c_str(), target.TypedRef()), 518);
        oxa::types::variant_t value;
        from->GetValue(name.c_str(), value, 0);
        Check(target->SetValue(name.c_str(), value, 0), 527);
        filters.erase(filter);
        if (filters.empty())
            return;
    }
    const std::uint32_t children = GetStorageChildCount(from);
    for (std::uint32_t i = 0; i < children; ++i) {
        oxa::objptr_t<oxa::IStorage> child;
        if (OXA_FAILED(from->GetChild(i, child.TypedRef())) || !child)
            continue;
        const std::string name = GetStorageName(child.get());
        const auto filter = filters.find(prefix + name);
        if (filter != filters.end()) {
            oxa::objptr_t<oxa::IStorage> target(destination);
            if (!IsArrayItemName(name))
                Check(destination->CreateChild(name.c_str(), target.TypedRef()), 553);
            MergeStorage(child.get(), target.get());
            filters.erase(filter);
            if (filters.empty())
                return;
        }
        CopyFilteredStorage(child.get(), filters, prefix + name, destination);
    }
}

void WriteSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                   const std::vector<std::string>& filters, std::ostream& stream) {
    oxa::objptr_t<oxa::IStorage> tree = Serialize(locator, settings);
    if (!filters.empty()) {
        // Without a factory or a new tree there is nothing to copy the selection into.
        oxa::objptr_t<oxa::IStorageFactory> factory;
        Check(oxa::GetInterfaceFrom(locator, factory), 505);
        oxa::objptr_t<oxa::IStorage> filtered;
        Check(factory->CreateStorage(nullptr, "root", filtered.TypedRef()), 506);
        std::set<std::string> unused(filters.begin(), filters.end());
        oxa::IStorage* destination = filtered.get();
        CopyFilteredStorage(tree.get(), unused, std::string(), destination);
        if (!unused.empty())
            throw WriteSettingsUnusedFiltersException(unused);
        tree = filtered;
    }
    // Written whole or not at all: a value that cannot be written leaves the stream untouched.
    std::ostringstream text;
    WriteIniNode(tree.get(), std::string(), text);
    stream << text.str();
}

void MakeChangeList(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                    vul::settings::SettingsChangeList& out) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    std::stringstream text;
    WriteSettings(locator, settings, {}, text);
    vul::settings::SettingsChangeList fresh;
    // The list names the structure it reproduces, so that it can be applied to one of that type.
    fresh.serid = settings.serid();
    fresh.fromSettingsText = true;
    ReadIniImpl(tracer.get(), text, std::string(), fresh);
    out = std::move(fresh);
}

}  // namespace vul::tools
