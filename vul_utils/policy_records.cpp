/*
 * Gives the policy records their default content and makes secret texts overwrite their buffers
 * before giving them up. Copy assignment of a secret runs through move assignment, and that, like
 * Clear and the destructor, runs through Wipe, so the zeroing is written once. The default
 * schedule and the default user rule are built separately and are tied together only by the
 * schedule name "Default". Both are made once, during static initialization, by the helper
 * functions above them, while scan scopes and port lists get their defaults in their constructors.
 */
#include "vul_utils/policy_records.h"

#include <cstring>
#include <utility>

namespace vul::settings {

SecretString16& SecretString16::operator=(const SecretString16& other)
{
    // Assigning an object to itself leaves it as it is and saves a needless copy and wipe.
    if (this != &other) {
        // The copy is made before the held text is touched, so if allocation throws, the old
        // secret is still intact. Assigning straight to the string could free its old buffer
        // without zeroing it; the move below wipes that buffer first, and the temporary wipes its
        // own on destruction.
        SecretString16 copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SecretString16& SecretString16::operator=(SecretString16&& other) noexcept
{
    // Without this test a self-move would zero the text before moving it onto itself, and the
    // secret would be lost.
    if (this != &other) {
        // Has to come before the move: the string may free or replace its old buffer while taking
        // the new text, and wiping afterwards would erase the new secret instead.
        Wipe();
        m_text = std::move(other.m_text);
    }
    return *this;
}

void SecretString16::Clear() noexcept
{
    Wipe();
    // Wipe changes the units but not the length, so without this call a text of eight units would
    // remain as eight zero units and empty() would be false.
    m_text.clear();
}

// Covers the whole capacity and not just the current length, because units of an earlier, longer
// text can remain beyond the present end. With a capacity of 23 units, (23 + 1) * 2 = 48 bytes are
// zeroed. The length stays as it was, so a caller that keeps using the object must clear or assign
// the text afterwards.
void SecretString16::Wipe() noexcept
{
    // The buffer holds capacity units plus the terminator; explicit_bzero is never optimised away.
    explicit_bzero(m_text.data(), (m_text.capacity() + 1) * sizeof(char16_t));
}

namespace {

constexpr const char16_t* kAllObjects = u"All objects";
constexpr const char* kRootPath = "/";
constexpr const char* kAnyFileMask = "*";

// Bits 0 to 23 are set, one for each hour of a day; the high eight bits stay zero.
constexpr uint32_t kEveryHour = 0x00FFFFFFu;
constexpr size_t kDaysInWeek = 7;
constexpr uint32_t kAllow = 1;  // vul::types::DeviceRuleAccess::Allow

// Builds a list of one schedule that covers the whole week: seven day values of 24 set bits each,
// 7 * 24 = 168 hours.
AccessScheduleList MakeDefaultAccessSchedules()
{
    AccessSchedule schedule;
    // User rules refer to a schedule by this name, so it has to stay equal to the Schedule text
    // set in MakeDefaultUserAccesses.
    schedule.Name = u"Default";
    schedule.text = u"All";
    // DayHours starts empty and needs one element for each day, so the values are appended rather
    // than assigned by index.
    for (size_t day = 0; day < kDaysInWeek; ++day)
        schedule.DayHours.push_back(kEveryHour);
    AccessScheduleList list;
    list.push_back(std::move(schedule));
    return list;
}

// Builds a list of one user with one rule, filled from the inside out: each finished record is
// moved into the list of the record that holds it.
UserAccessList MakeDefaultUserAccesses()
{
    UserAccessEntry entry;
    // A new entry has UseRule false, so the rule has to be switched on explicitly.
    entry.UseRule = true;
    // Must match the Name given in MakeDefaultAccessSchedules; nothing in the types checks that
    // the schedule exists.
    entry.Schedule = u"Default";
    // The field starts as 0, which is Block in DeviceRuleAccess, so leaving this line out would
    // turn the default rule into a ban.
    entry.Access = kAllow;
    UserAccess access;
    // The first backslash escapes the second, so the stored name begins with a single backslash.
    access.User = u"\\Everyone";
    access.Entries.push_back(std::move(entry));
    UserAccessList list;
    list.push_back(std::move(access));
    return list;
}

}  // namespace

// Delegates to the other constructor so that the default scope also gets its "*" mask from there.
ScanScope::ScanScope() : ScanScope(kAllObjects, kRootPath) {}

// Sets only the name, the path and the mask; UseScanArea stays true and number stays 0 from their
// declarations.
ScanScope::ScanScope(const char16_t* name, const char* path) : Name(name), Path(path)
{
    // Every newly built scope already holds this mask, so code that wants narrower masks has to
    // replace the list; appending to it would leave "*" in force beside the new ones.
    Masks.push_back(oxa::types::string8_t(kAnyFileMask));
}

// Fills the port list only; MonitorNetworkPorts keeps its initial 0, which is Selected. Since each
// new object starts with these entries, code that loads a stored list into it has to clear Ports
// first or the stored ports are added to the defaults.
MonitoredPorts::MonitoredPorts()
{
    // The table is static and shared, but each object copies it into its own list, so changing the
    // ports of one object does not affect another. The list keeps the table's order, which is
    // ascending by port.
    static const struct {
        uint32_t port;
        const char* description;
    } kDefaultPorts[] = {
        {80, "HTTP"},   {81, "HTTP"},   {82, "HTTP"},   {83, "HTTP"},   {443, "HTTPS"},
        {968, "HTTP"},  {1080, "HTTP"}, {3128, "Default proxy server port"},
        {7900, "HTTP"}, {8000, "HTTP"}, {8080, "HTTP"}, {8088, "HTTP"}, {8888, "HTTP"},
        {11523, "HTTP"},
    };
    for (const auto& item : kDefaultPorts) {
        MonitoredPort port;
        port.Description = item.description;
        port.Port = item.port;
        // The record is local to one pass of the loop and is not used again, so its text can be
        // moved into the list instead of copied.
        Ports.push_back(std::move(port));
    }
}

// Namespace-scope constants are local to their source file by default; the extern declarations in
// the header are what make these two visible elsewhere. They are built at run time, and the order
// against static objects of other source files is not fixed by the language, so such objects must
// not read them in their own initialization.
const AccessScheduleList DefaultAccessSchedules = MakeDefaultAccessSchedules();
const UserAccessList DefaultUserAccesses = MakeDefaultUserAccesses();

}  // namespace vul::settings
