// The product-wide start-up values: fixed product paths and sockets, and the values that the
// product INI files may override.
#pragma once

#include <array>
#include <cstdint>

#include "oxa/string.h"

namespace vul::loader {

// A 16-byte identifier, the bytes in the order of its text form.
using Identifier = std::array<std::uint8_t, 16>;

struct StartupData {
    StartupData();
    ~StartupData();

    bool eulaAccepted = false;
    std::int32_t execArgMax = 1;
    std::int32_t execEnvMax = 0;
    bool useFanotify = false;
    bool reservedFlag1 = true;  // no reader in this program
    oxa::types::string8_t serverSocketPath;
    bool coreDumps = true;
    bool startupTraces = false;
    oxa::types::string8_t packageType;
    // The protection service's local socket, through which the GUI reaches the service.
    oxa::types::string8_t controlSocketPath;
    bool localeApplied = false;
    oxa::types::string8_t locale;
    oxa::types::string8_t uiLanguage;
    oxa::types::string8_t reservedLanguage;  // no reader in this program
    std::uint64_t scanMemoryLimit = 8192;
    std::int32_t pingInterval = 2000;
    Identifier pcid{};
    Identifier machineId{};
    std::int32_t wtpFwMark = 0x100;
    std::int32_t ntpFwMark = 0x200;
    std::int32_t bypassFwMark = 0x400;
    std::int32_t bypassNflogMark = 0x800;
    std::int32_t proxyRouteTable = 101;
    oxa::types::string8_t productVersion;
    oxa::types::string8_t caCrtPath;
    oxa::types::string8_t caPemPath;
    oxa::types::string8_t setupScriptPath;
    oxa::types::string16_t productDataFolder;
    oxa::types::string16_t updatesFolder;
    oxa::types::string16_t updatesDataFolder;
    oxa::types::string16_t tavStatementFile;
    oxa::types::string16_t basesFolder;
    oxa::types::string16_t basesBackupFolder;
    bool reservedFlag2 = false;  // no reader in this program
    bool additionalDnsLookup = false;
    oxa::types::string8_t auditFifoPath;
};

// UTF-16 copy of a 7-bit text (the fixed paths and names of the product).
oxa::types::string16_t AsciiToUtf16(const char* text);

}  // namespace vul::loader
