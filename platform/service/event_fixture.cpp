/*
 * Generates a repeatable stream of made-up events, one per Next call, until the requested count is
 * reached. Each call draws two numbers from the shared generator state: the first picks a row of
 * the source table, and the second, the roll, decides the type, initiator, user, danger level and
 * some of the field values. The date and the numbers in file paths come from the running index
 * instead, so they do not depend on the seed. Adding or reordering draws or table rows changes the
 * stream that a given seed yields.
 */
#include "platform/service/event_fixture.h"

#include <string>

#include "vul_utils/event_names.h"

namespace mivo::standin {

namespace {

using Field = vul::types::AdditionalName;
using Type = vul::types::EventName;

// One kind of stored event: the task it belongs to (0 for none), its task type and task name,
// and the event types it takes turns with.
struct Source {
    // With 0 both names below are null, so Next tests this id before it turns them into text.
    std::uint64_t taskId;
    const char16_t* taskType;
    const char16_t* taskName;
    // Next picks one by roll % 3, so a type listed twice in a row of the table comes up about
    // twice as often as the other one.
    Type::Type types[3];
};

constexpr Source kSources[] = {
    {13, u"AntiVarlok", u"Anti_Varlok", {Type::ThreatDetected, Type::ObjectDeleted, Type::TaskStateChanged}},
    {11,
     u"OAFIM",
     u"System_Integrity_Monitoring",
     {Type::IntegrityCheckFailed, Type::TaskStateChanged, Type::ObjectProcessed}},
    {12, u"Firewall", u"Firewall_Management", {Type::ObjectProcessed, Type::TaskStateChanged, Type::ObjectProcessed}},
    {14, u"WTP", u"Web_Threat_Protection", {Type::ThreatDetected, Type::ObjectDeleted, Type::TaskStateChanged}},
    {21, u"AppControl", u"Application_Control", {Type::ObjectProcessed, Type::TaskStateChanged, Type::ObjectProcessed}},
    {15, u"DeviceControl", u"Device_Control", {Type::ObjectProcessed, Type::TaskStateChanged, Type::ObjectProcessed}},
    {16, u"RDS", u"Removable_Drives_Scan", {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectDisinfected}},
    {17, u"NTP", u"Network_Threat_Protection", {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectProcessed}},
    {20,
     u"BehaviorDetection",
     u"Behavior_Detection",
     {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectDeleted}},
    {1, u"OAS", u"File_Threat_Protection", {Type::ThreatDetected, Type::ObjectDeleted, Type::ObjectDisinfected}},
    {2, u"ODS", u"Scan_My_Computer", {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectDeleted}},
    {4, u"BootScan", u"Critical_Areas_Scan", {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectNotProcessed}},
    {30, u"MemoryScan", u"Custom_30", {Type::ThreatDetected, Type::TaskStateChanged, Type::TaskStateChanged}},
    {18, u"ContainerScan", u"Container_Scan", {Type::ThreatDetected, Type::TaskStateChanged, Type::ObjectProcessed}},
    {6, u"Update", u"Update", {Type::BasesAttached, Type::TaskStateChanged, Type::NothingToUpdate}},
    {7, u"Rollback", u"Rollback", {Type::TaskStateChanged, Type::PatchRollbackCompleted, Type::TaskStateChanged}},
    {22, u"ODFIM", u"Integrity_Check", {Type::IntegrityCheckFailed, Type::TaskStateChanged, Type::ObjectProcessed}},
    {0, nullptr, nullptr, {Type::ApplicationStarted, Type::ApplicationSettingsChanged, Type::RoleGranted}},
};
constexpr std::uint32_t kSourceCount = sizeof(kSources) / sizeof(kSources[0]);

// Indexed by roll % 4 in Next; the number of names and that divisor must change together.
constexpr const char16_t* kThreats[] = {u"EICAR-Test-File", u"HEUR:Trojan.Linux.Agent", u"Exploit.Script.Generic",
                                        u"Backdoor.Linux.Mirai"};

oxa::types::variant_t Text(const std::u16string& text) {
    return oxa::types::variant_t(oxa::types::string16_t(text.c_str()));
}

// Decimal digits are ASCII and have the same codes in UTF-16, so widening them one by one is
// enough.
std::u16string Number16(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// A xorshift state of 0 would stay 0 forever. The seed has 32 bits and the constant has bits set
// above them, so the XOR cannot give 0.
EventFixture::EventFixture(const EventFixtureOptions& options)
    : m_options(options), m_state(0x9E3779B97F4A7C15ull ^ options.seed) {}

std::uint32_t EventFixture::Random() {
    // xorshift64*: the same stream for the same seed on every machine.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    // The upper half of the product is returned, because the low bits of this kind of generator
    // are its weaker ones.
    return static_cast<std::uint32_t>((m_state * 0x2545F4914F6CDD1Dull) >> 32);
}

bool EventFixture::Next(vul::Event& event) {
    // After the last event the caller's object is left as it was.
    if (m_made >= m_options.count) return false;
    const std::uint64_t index = m_made++;
    const Source& source = kSources[Random() % kSourceCount];
    // One roll feeds the choices below through different remainders. With roll 10 the type is
    // types[1], 10 % 5 == 0 makes the initiator a user, 10 % 3 == 1 makes that user bob with id
    // 1001, and a threat would be named by kThreats[2].
    const std::uint32_t roll = Random();

    event = vul::Event();
    event.type = source.types[roll % 3];
    const std::int64_t span = static_cast<std::int64_t>(m_options.days) * 86400;
    const std::int64_t start = m_options.end - span;
    // Dividing by count - 1 puts the last event exactly on the end: with 3 events over 30 days
    // they lie 0, 1296000 and 2592000 seconds after the start. A single event would divide by
    // zero, so it takes the end itself. The product is made in long double so that a large index
    // cannot overflow an integer.
    event.date =
        m_options.count > 1
            ? start + static_cast<std::int64_t>((static_cast<long double>(span) * index) / (m_options.count - 1))
            : m_options.end;
    event.initiator = roll % 5 == 0 ? vul::types::Initiator::User : vul::types::Initiator::Product;
    if (event.initiator == vul::types::Initiator::User) {
        vul::Event::UserInfo user;
        // The id and the name use the same remainder, so 1000 goes with alice, 1001 with bob and
        // 1002 with carol.
        user.userId = 1000 + roll % 3;
        user.userName = oxa::types::string16_t(roll % 3 == 0 ? u"alice" : roll % 3 == 1 ? u"bob" : u"carol");
        event.userInfo.emplace(std::move(user));
    }
    const bool threat = event.type == Type::ThreatDetected || event.type == Type::ObjectDeleted ||
                        event.type == Type::ObjectDisinfected || event.type == Type::ObjectNotProcessed;
    // The same remainder chose the type, so a threat's level equals the place of its type in the
    // table row, from 0 to 2.
    event.dangerLevel =
        threat ? static_cast<vul::types::DangerLevel::Type>(roll % 3) : vul::types::DangerLevel::Informational;

    auto add = [&](Field::Type field, oxa::types::variant_t value) {
        event.additionalData.push_back(vul::AdditionalField{field, std::move(value)});
    };
    if (source.taskId != 0) {
        add(Field::TaskId, oxa::types::variant_t(source.taskId));
        add(Field::TaskType, Text(source.taskType));
        add(Field::TaskName, Text(source.taskName));
    }
    if (event.type == Type::TaskStateChanged) {
        // Both state fields test the same parity, so only the changes 0 to 1 and 5 to 6 appear.
        add(Field::TaskState, oxa::types::variant_t(std::uint32_t{roll % 2 == 0 ? 1u : 6u}));
        add(Field::PrevTaskState, oxa::types::variant_t(std::uint32_t{roll % 2 == 0 ? 0u : 5u}));
    } else if (threat) {
        add(Field::FileName, Text(u"/home/alice/downloads/file-" + Number16(index) + u".bin"));
        add(Field::DetectName, Text(kThreats[roll % 4]));
        add(Field::DetectSource, oxa::types::variant_t(std::uint32_t{roll % 4 == 0 ? 1u : 0u}));
    } else if (event.type == Type::BasesAttached || event.type == Type::NothingToUpdate) {
        add(Field::UpdateSource, Text(u"https://update.example/databases"));
    } else if (source.taskId != 0) {
        // The table row without a task has types that match none of the branches above, so its
        // events carry no additional fields at all.
        add(Field::Path, Text(u"/srv/data/object-" + Number16(index)));
    }
    return true;
}

}  // namespace mivo::standin
