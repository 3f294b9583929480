#pragma once

// The small records of the policy settings block: scan scopes, device-control schedules and user
// rules, monitored network ports, and a UTF-16 text that is wiped before its storage goes back.
// Their layouts are the service's, byte for byte (framework strings 48 bytes, vectors 32, flags one
// byte, natural alignment).

#include <cstddef>
#include <cstdint>

#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul::settings {

using String8List = oxa::types::vector_t<oxa::types::string8_t>;
using String16List = oxa::types::vector_t<oxa::types::string16_t>;
// Lists whose element type nothing in this program fixes: no element is ever created here.
using ScalarList = oxa::types::vector_t<uint64_t>;

// A UTF-16 text that holds a secret (a password). Every buffer it gives up, on destruction,
// assignment or Clear, is overwritten with zeros first, whether inline or on the heap.
class SecretString16 {
public:
    SecretString16() noexcept = default;
    explicit SecretString16(const char16_t* text) : m_text(text) {}
    explicit SecretString16(oxa::types::string16_t&& text) noexcept : m_text(std::move(text)) {}
    SecretString16(const SecretString16& other) : m_text(other.m_text) {}
    // The moved text stays secret in its new owner; the source is left empty.
    SecretString16(SecretString16&& other) noexcept : m_text(std::move(other.m_text)) {}
    SecretString16& operator=(const SecretString16& other);
    SecretString16& operator=(SecretString16&& other) noexcept;
    ~SecretString16() { Wipe(); }

    const oxa::types::string16_t& value() const noexcept { return m_text; }
    // Direct access for whoever fills the record in place (the service's proxy); whatever was held
    // before is to be given up through Clear or an assignment, never by writing over it here.
    oxa::types::string16_t& value() noexcept { return m_text; }
    bool empty() const noexcept { return m_text.empty(); }

    // Wipes the text and leaves it empty.
    void Clear() noexcept;

private:
    // Zeros every unit of the buffer, terminator included.
    void Wipe() noexcept;

    oxa::types::string16_t m_text;
};

// One area of the file system with its masks.
struct ScanScope {
    ScanScope();
    ScanScope(const char16_t* name, const char* path);

    oxa::types::string16_t Name;   // display name, "All objects" by default
    bool UseScanArea = true;
    oxa::types::string8_t Path;    // "/" by default
    String8List Masks;             // one element "*" by default
    uint32_t number = 0;
};

struct PathMaskEntry {
    oxa::types::string16_t Name;
    oxa::types::string8_t Path;
    String8List Masks;
    uint64_t slot = 0;
};

// When device-control rules apply: DayHours holds one value a day, one bit an hour in the low 24.
struct AccessSchedule {
    oxa::types::string16_t Name;
    oxa::types::string16_t text;
    oxa::types::vector_t<uint32_t> DayHours;
};

// One rule of a user: Access takes vul::types::DeviceRuleAccess (Block 0, Allow 1).
struct UserAccessEntry {
    bool UseRule = false;
    oxa::types::string16_t Schedule;  // the Name of an AccessSchedule
    uint32_t Access = 0;
};

struct UserAccess {
    oxa::types::string16_t User;
    oxa::types::vector_t<UserAccessEntry> Entries;
};

struct MonitoredPort {
    oxa::types::string8_t Description;
    uint32_t Port = 0;
};

// Network ports that web traffic is watched on. Constructed on its own it lists 14 well-known
// ports; MonitorNetworkPorts takes vul::types::MonitorNetworkPorts (Selected 0, All 1).
struct MonitoredPorts {
    MonitoredPorts();

    uint32_t MonitorNetworkPorts = 0;
    oxa::types::vector_t<MonitoredPort> Ports;
};

using AccessScheduleList = oxa::types::vector_t<AccessSchedule>;
using UserAccessList = oxa::types::vector_t<UserAccess>;

// The process-wide defaults that every policy settings block copies: one schedule "Default" over
// every hour of the week, and one rule that allows "\Everyone" on that schedule. Built before main
// and only read afterwards.
extern const AccessScheduleList DefaultAccessSchedules;
extern const UserAccessList DefaultUserAccesses;

static_assert(sizeof(SecretString16) == 48, "a secret text is one framework string");
static_assert(sizeof(ScanScope) == 144 && offsetof(ScanScope, UseScanArea) == 48 && offsetof(ScanScope, Path) == 56 &&
                  offsetof(ScanScope, Masks) == 104 && offsetof(ScanScope, number) == 136,
              "ScanScope layout");
static_assert(sizeof(PathMaskEntry) == 136 && offsetof(PathMaskEntry, Path) == 48 &&
                  offsetof(PathMaskEntry, Masks) == 96 && offsetof(PathMaskEntry, slot) == 128,
              "PathMaskEntry layout");
static_assert(sizeof(AccessSchedule) == 128 && offsetof(AccessSchedule, text) == 48 &&
                  offsetof(AccessSchedule, DayHours) == 96,
              "AccessSchedule layout");
static_assert(sizeof(UserAccessEntry) == 64 && offsetof(UserAccessEntry, Schedule) == 8 &&
                  offsetof(UserAccessEntry, Access) == 56,
              "UserAccessEntry layout");
static_assert(sizeof(UserAccess) == 80 && offsetof(UserAccess, Entries) == 48, "UserAccess layout");
static_assert(sizeof(MonitoredPort) == 56 && offsetof(MonitoredPort, Port) == 48, "MonitoredPort layout");
static_assert(sizeof(MonitoredPorts) == 40 && offsetof(MonitoredPorts, Ports) == 8, "MonitoredPorts layout");

}  // namespace vul::settings
