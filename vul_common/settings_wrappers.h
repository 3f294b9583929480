// Typed forms of the settings tools for settings structures known at compile time: a structure
// from a change list, and the change list that reproduces a structure.
#pragma once

#include <exception>
#include <utility>

#include "oxa/any_struct.h"
#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/trace.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/settings_update.h"
#include "vul_common/settings_write_out.h"

namespace vul::tools {

namespace detail {
// Source name (and the line numbers below) fixed by the product's trace format, not this file's.
constexpr const char* kWrappersSource = "vul_common/export/vul_common/tools_03";

inline oxa::objptr_t<oxa::IAllocator> WrapperAllocator(oxa::IServiceLocator* locator) {
    oxa::objptr_t<oxa::IAllocator> allocator;
    const result_t r = oxa::GetInterfaceFrom(locator, allocator);
    if (OXA_FAILED(r))
        throw oxa::CheckResultFailedException(kWrappersSource, 32, r);
    return allocator;
}
}  // namespace detail

// A default-built T with the changes applied, exchanged into out. 0, or 0x8000004B (traced) with
// out unchanged; a value that does not parse passes to the caller as the settings update throws it.
template <class T>
result_t SettingsFromChangeList(oxa::IServiceLocator* locator, const vul::settings::SettingsChangeList& changes,
                                T& out) {
    try {
        oxa::objptr_t<oxa::IAllocator> allocator = detail::WrapperAllocator(locator);
        const oxa::detail::structure_descriptor* descriptor =
            oxa::utils::GetStructureDescriptor(locator, oxa::serializable_traits<T>::id);
        const T defaults;
        const oxa::any_struct_t holder(&defaults, descriptor, allocator.get());
        oxa::any_struct_t updated = UpdateSettings(locator, holder, changes);
        T copy = oxa::utils::AnyptrCast<T>(updated);
        using std::swap;
        swap(copy, out);
        return oxa::sOk;
    } catch (const std::exception& e) {
        oxa::objptr_t<oxa::ITracer> tracer;
        oxa::GetInterfaceFrom(locator, tracer);
        OXA_TRACE_ERROR(tracer, "SettingsFromChangeList" << ": " << e.what());
        return oxa::errUnspecified;
    }
}

// The change list that reproduces the whole of settings. 0, or 0x8000004B (traced).
template <class T>
result_t ChangeListFromSettings(oxa::IServiceLocator* locator, const T& settings,
                                vul::settings::SettingsChangeList& out) {
    try {
        oxa::objptr_t<oxa::IAllocator> allocator = detail::WrapperAllocator(locator);
        const oxa::detail::structure_descriptor* descriptor =
            oxa::utils::GetStructureDescriptor(locator, oxa::serializable_traits<T>::id);
        const oxa::any_struct_t holder(&settings, descriptor, allocator.get());
        MakeChangeList(locator, holder, out);
        return oxa::sOk;
    } catch (const std::exception& e) {
        oxa::objptr_t<oxa::ITracer> tracer;
        oxa::GetInterfaceFrom(locator, tracer);
        OXA_TRACE_ERROR(tracer, "ChangeListFromSettings" << ": " << e.what());
        return oxa::errUnspecified;
    }
}

}  // namespace vul::tools
