// A list of named setting changes for one settings structure: the form in which settings travel
// between the settings files, the GUI and the protection service.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul::settings {

struct SettingsChangeList {
    // One change: the dotted setting name and the value text.
    typedef std::pair<oxa::types::string8_t, oxa::types::string8_t> Entry;

    // One item of the second list that the set-application-settings command accepts.
    struct ExtraItem {
        std::uint32_t number = 0;
        oxa::types::string8_t text;
    };

    SettingsChangeList() = default;
    SettingsChangeList(const SettingsChangeList&) = default;
    SettingsChangeList(SettingsChangeList&&) noexcept = default;
    SettingsChangeList& operator=(const SettingsChangeList&) = default;
    SettingsChangeList& operator=(SettingsChangeList&&) noexcept = default;
    // The second list goes first, then the entries.
    ~SettingsChangeList() {
        extraItems.reset();
        entries.clear();
    }

    // Serializable id of the target settings structure (0x6009a125 for vul::settings::AppSettings).
    std::uint32_t serid = 0;
    // The changes in order; a name may appear more than once.
    oxa::types::vector_t<Entry> entries;
    std::optional<oxa::types::vector_t<ExtraItem>> extraItems;
    // Set by the readers of settings texts: the list then describes the structured part of the
    // settings whole, and applying it replaces that part.
    bool fromSettingsText = false;
    bool reserved = false;
};

}  // namespace vul::settings
