// The framework's process manager, a service of the hosting infrastructure reached through the
// service locator. Only what the product library reads is declared.
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "oxa/string.h"

namespace oxa {

constexpr iid_t iidProcessManager = 0x476789DBu;
constexpr iid_t iidProcessInformation = 0x4767B9DCu;

struct ProcessInformationRecord {
    types::string16_t executablePath;
    types::string16_t commandLine;
    types::string16_t userName;
    std::uint32_t pid = 0;
    std::uint32_t parentPid = 0;
    // The owner of the process.
    std::uint32_t uid = 0;
};

class IProcessInformation : public IObject {
public:
    OXA_DECLARE_IID(iidProcessInformation);
    virtual result_t GetInformation(ProcessInformationRecord& record) = 0;

protected:
    ~IProcessInformation() = default;
};

class IProcessManager : public IObject {
public:
    OXA_DECLARE_IID(iidProcessManager);
    // On success *process holds one reference for the caller.
    virtual result_t GetInformation(std::uint32_t pid, IProcessInformation** process) = 0;

protected:
    ~IProcessManager() = default;
};

}  // namespace oxa
