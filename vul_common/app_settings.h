// The product's application-settings structure, with its defaults.
#pragma once

#include <cstdint>

#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_utils/product_enums.h"

namespace vul::settings {

struct AppSettings {
    // Serializable id of the structure in the service's settings description.
    static constexpr std::uint32_t SerId = 0x6009a125u;

    AppSettings();
    AppSettings(const AppSettings&) = default;
    AppSettings& operator=(const AppSettings&) = default;
    // Wipes the characters of `reservedSecret` before they are released.
    ~AppSettings();

    oxa::types::string8_t sambaConfigPath;
    oxa::types::string8_t nfsExportsPath;
    // Folder of the trace files; moved to a per-user folder for ordinary users at start-up.
    oxa::types::string16_t traceFolder;
    // Index of vul::types::TraceLevel (setting "TraceLevel"); 0 is tracing off.
    std::int32_t traceLevel = vul::types::TraceLevel::None;
    std::int32_t traceMaxFileCount = 5;
    // Size of one trace file in MiB.
    std::int64_t traceMaxFileSize = 500;
    std::int32_t reservedNumber1 = 16384;
    bool reservedFlag1 = false;
    // vul::types::TavUsage::Type (setting "UseTAV").
    std::int32_t useTav = vul::types::TavUsage::No;
    bool reservedFlag2 = false;
    bool reservedFlag3 = false;
    oxa::types::string16_t reservedSecret;
    oxa::types::string8_t eventsDatabasePath;
    std::int32_t reservedNumber2 = 500000;
    std::int32_t reservedNumber3 = 0;
    bool reservedFlag4 = false;
    oxa::types::vector_t<oxa::types::string8_t> reservedList1;
    std::int32_t reservedNumber4 = 1;
    bool reservedFlag5 = true;
    oxa::types::vector_t<oxa::types::string8_t> reservedList2;
};

}  // namespace vul::settings
