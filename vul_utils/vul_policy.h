/*
 * Describes a policy as a fixed memory image. Each section is its own struct with simple defaults
 * beside the members, while defaults that need code, such as scopes, the identifier, access tables
 * and runtime paths, are set by the constructors in vul_policy.cpp. Member order and types make up
 * the layout, and the static_asserts at the end compare it with the expected offsets while
 * compiling. Changing one member can therefore shift those after it, and names that carry an
 * offset must keep matching their position.
 */
#pragma once

// The central policy that governs the host, as the service's policy manager hands it out: the
// policy type, the settings block that a policy carries, and a list of texts. The service's proxy
// reads and writes the record in place, so its layout is fixed to the byte (little-endian, natural
// alignment, framework strings 48 bytes, vectors 32, flags one byte). The program itself reads only
// the policy type; the block is carried so that the record has the shape the service fills.
//
// Fields whose meaning nothing in this program fixes are named after their offset in the block.

#include <cstddef>
#include <cstdint>

#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_utils/policy_records.h"

namespace vul {

// Records that the service may put into the block's lists; the program creates none.
namespace policy_detail {

// These records are vector elements, so a wrong size would also shift the second and later
// elements. Here 48 + 48 + 8 + 48 + 32 = 184; a number in a member's name is its decimal offset in
// the record.
struct Record184 {
    oxa::types::string8_t text0;
    oxa::types::string16_t text48;
    uint64_t slot96 = 0;
    oxa::types::string8_t text104;
    settings::String8List list152;
};

// The 16 raw bytes put texts at 64; six strings of 48 bytes then reach 352, and slot352 closes the
// record at 360.
struct Record360 {
    oxa::types::string16_t text0;
    uint8_t slot48[16] = {};
    oxa::types::string16_t texts[6];
    uint64_t slot352 = 0;
};

// 8 + 4 * 48 = 200, with no padding.
struct Record200 {
    uint64_t slot0 = 0;
    oxa::types::string16_t texts[4];
};

// The eight lists start at 88 and take 256 bytes, which ends the record at 344.
struct Record344 {
    oxa::types::string16_t text0;
    settings::ScalarList list48;
    uint64_t slot80 = 0;
    settings::String16List lists[8];
};

// Element type of list136 in Record168; its size is checked together with that record's.
struct Entry56 {
    oxa::types::string8_t text;
    uint64_t slot = 0;
};

// list136 adds only the 32 bytes of the vector object, however many elements it holds, so the
// record stays at 168.
struct Record168 {
    oxa::types::string16_t text0;
    uint64_t slot48 = 0;
    oxa::types::string16_t text56;
    settings::ScalarList list104;
    oxa::types::vector_t<Entry56> list136;
};

// Has the same three leading members as Record184 and ends after them: 48 + 48 + 8 = 104.
struct Record104 {
    oxa::types::string8_t text0;
    oxa::types::string16_t text48;
    uint64_t slot96 = 0;
};

// Three strings fill 144 bytes, the raw bytes lead to 176, the list to 208 and the last string to
// 256.
struct Record256 {
    oxa::types::string8_t texts[3];
    uint8_t slot144[32] = {};
    settings::ScalarList list176;
    oxa::types::string8_t text208;
};

}  // namespace policy_detail

// Hex digits in a member's name count from the start of the whole block, even inside a nested
// section. list200 sits 0x10 into Section4, which starts at 0x1f0, and 0x1f0 + 0x10 = 0x200.
// Moving a section would make its members' names wrong as well.
struct PolicySettings {
    // The scope lists of a section: the scopes with their exclusion masks and further entries.
    struct ScopeSet {
        // The three vectors take 0x60 bytes, so from 0x80 they reach exactly value0e0. Section1's
        // constructor adds an entry to scopes alone.
        oxa::types::vector_t<settings::ScanScope> scopes;
        oxa::types::vector_t<settings::PathMaskEntry> masks;
        oxa::types::vector_t<policy_detail::Record184> entries;
    };

    // 0x000: with the whole-system scope.
    struct Section1 {
        Section1();

        bool flag000 = false;
        bool flag001 = false;
        bool flag002 = false;
        bool flag003 = false;
        // An eight-byte value starts at a multiple of eight, so the four bytes after the flags are
        // padding.
        uint64_t value008 = 60;
        uint64_t value010 = 0;
        uint32_t value018 = 2;
        uint32_t value01c = 4;
        bool flag020 = false;
        bool flag021 = false;
        bool flag022 = false;
        bool flag023 = true;
        uint32_t value024 = 1;
        bool flag028 = false;
        settings::String8List list030;
        bool flag050 = false;
        settings::String8List list058;
        bool flag078 = true;
        uint32_t value07c = 3;
        ScopeSet scopeSet;  // one scope "All objects", "/"
        uint32_t value0e0 = 0;
        bool flag0e4 = false;
    };

    // 0x0e8: the product's own folder as a scope, and a fresh identifier.
    struct Section2 {
        // Throws boost::uuids::entropy_error when no random bytes can be had.
        Section2();

        // Members with a plain name have a fixed place too: this vector and masks fill 0x0e8 to
        // 0x128.
        oxa::types::vector_t<settings::ScanScope> scopes;  // "Orvane internal objects"
        oxa::types::vector_t<settings::PathMaskEntry> masks;
        bool flag128 = false;
        settings::String8List list130;
        // Drawn anew for each default-constructed block, while a copied block keeps the identifier
        // of its source. The string runs from 0x150 to 0x180, where Section3 begins.
        oxa::types::string16_t Uuid;  // random version-4 identifier, canonical lower-case text
    };

    // 0x180: the shared-folders scope.
    struct Section3 {
        Section3();

        bool flag180 = false;
        settings::String8List list188;
        oxa::types::vector_t<settings::ScanScope> scopes;  // "All shared folders", "AllShared"
        oxa::types::vector_t<settings::PathMaskEntry> masks;
        bool flag1e8 = false;
        // Follows three bytes of padding and closes the section at 0x1f0.
        uint32_t value1ec = 30;
    };

    // 0x1f0.
    struct Section4 {
        uint32_t value1f0 = 0;
        uint32_t value1f4 = 0;
        bool flag1f8 = true;
        // The four lists take 0x80 bytes and end at 0x280, where list280 follows.
        oxa::types::vector_t<policy_detail::Record360> list200;
        settings::String16List list220;
        settings::String16List list240;
        settings::String16List list260;
    };

    // 0x2b0: device control. Access values take vul::types::DriveAccess, NetworkAdapterAccess,
    // DeviceAccess and BusAccess.
    struct DeviceControl {
        // Indexes deviceAccess, so the order is part of the record. DeviceSettingCount is 18 and
        // sizes the array: 18 * 4 = 72 bytes, from 0x2b4 to 0x2fc. One more enumerator would push
        // busAccess from its place and stop the build.
        enum DeviceSetting : size_t {
            HardDrive, RemovableDrive, FloppyDrive, OpticalDrive, NetworkAdapter,
            Printer, Modem, TapeDrive, MultifuncDevice, SmartCardReader, PortableDevice, WiFiAdapter,
            BluetoothDevice, ImagingDevice, SerialPortDevice, ParallelPortDevice, InputDevice,
            SoundAdapter, DeviceSettingCount
        };
        // Indexes busAccess, whose two values are followed by four bytes of padding before
        // list308.
        enum BusSetting : size_t { USB, FireWire, BusSettingCount };

        // Copies the process-wide default schedule once and the default user rules four times.
        DeviceControl();

        uint32_t value2b0 = 0;
        // Neither this array nor busAccess has an initializer; the constructor body writes each
        // element, and a further constructor would have to do the same.
        uint32_t deviceAccess[DeviceSettingCount];  // 2, DependsOnBus, each
        uint32_t busAccess[BusSettingCount];        // 0, Allow, each
        oxa::types::vector_t<policy_detail::Record200> list308;
        settings::AccessScheduleList schedules;
        settings::UserAccessList userAccess348;
        settings::UserAccessList userAccess368;
        settings::UserAccessList userAccess388;
        settings::UserAccessList userAccess3a8;
    };

    // 0x408.
    struct Section6 {
        // Two four-byte values fill the first eight bytes, so list410 follows without a gap.
        uint32_t value408 = 1;
        uint32_t value40c = 0;
        oxa::types::vector_t<policy_detail::Record344> list410;
        oxa::types::vector_t<policy_detail::Record168> list430;
        oxa::types::vector_t<policy_detail::Record168> list450;
    };

    // Builds every part in order. Throws boost::uuids::entropy_error or std::bad_alloc, with the
    // parts built so far destroyed.
    PolicySettings();
    // Declaring the copy operations suppresses the implicit moves, so std::move on a block still
    // copies its strings and lists.
    PolicySettings(const PolicySettings&) = default;
    PolicySettings& operator=(const PolicySettings&) = default;
    // Releases every part in reverse order; the two secret texts are wiped first.
    ~PolicySettings() = default;

    Section1 section1;
    Section2 section2;
    Section3 section3;
    Section4 section4;

    settings::String16List list280;
    bool flag2a0 = true;
    uint32_t value2a4 = 0;
    bool flag2a8 = true;
    bool flag2a9 = true;
    bool flag2aa = true;
    bool flag2ab = false;
    // The three bytes after this flag are padding up to DeviceControl at 0x2b0.
    bool flag2ac = false;

    DeviceControl deviceControl;

    uint32_t value3c8 = 0;
    uint32_t value3cc = 0;
    bool flag3d0 = false;
    // Spelled out because value3d8 would otherwise land at 0x3d4, the next multiple of four.
    uint8_t padding3d1[7] = {};
    uint32_t value3d8 = 0;
    bool flag3dc = true;
    uint32_t value3e0 = 60;
    bool flag3e4 = false;
    settings::String16List list3e8;

    Section6 section6;

    bool flag470 = true;
    uint32_t value474 = 0;
    bool flag478 = false;
    settings::String8List list480;
    uint32_t value4a0 = 0;
    uint32_t value4a4 = 1;

    // The PolicySettings constructor empties Ports in its body, after all members are built. The
    // member covers 0x4a8 to 0x4d0.
    settings::MonitoredPorts monitoredPorts;  // empty inside the block

    uint32_t value4d0 = 0;
    bool flag4d4 = false;
    // Without these bytes UseProxy, which needs no alignment, would follow at 0x4d5 and not at
    // 0x4d8.
    uint8_t padding4d5[3] = {};
    bool UseProxy = false;
    oxa::types::string16_t ProxyServer;
    // Two bytes at 0x510 with flag512 right behind; a wider type would move the flag.
    uint16_t ProxyPort = 3128;
    bool flag512 = false;
    oxa::types::string16_t ProxyUser;
    // Must keep the 48 bytes of a plain string, 0x548 to 0x578, for list578 to stay in place.
    // secret828 has the same type.
    settings::SecretString16 ProxyPassword;

    settings::ScalarList list578;
    uint64_t value598 = 90;
    settings::String8List list5a0;
    uint32_t value5c0 = 0;
    // Each runtime has a flag followed by its text or texts. The flag takes one byte and the
    // string begins at the next multiple of eight, as with 0x5c4 and 0x5c8 here. The paths get
    // their defaults in the PolicySettings constructor.
    bool UseDocker = true;
    oxa::types::string8_t DockerSocket;
    bool UseCrio = true;
    oxa::types::string8_t CrioConfig;
    bool UsePodman = true;
    oxa::types::string8_t PodmanBinary;
    oxa::types::string8_t PodmanStorage;
    bool UseRunc = true;
    oxa::types::string8_t RuncBinary;
    oxa::types::string8_t RuncStateRoot;

    uint32_t value700 = 1;
    settings::ScalarList list708;
    settings::String8List list728;
    oxa::types::vector_t<policy_detail::Record104> list748;
    bool flag768 = false;
    uint32_t value76c = 1;
    oxa::types::vector_t<policy_detail::Record256> list770;
    // Four four-byte values lead from 0x790 to text7a0 without a gap.
    uint32_t value790 = 10;
    uint32_t value794 = 1024;
    uint32_t value798 = 30;
    uint32_t value79c = 8081;
    oxa::types::string16_t text7a0;
    bool flag7d0 = true;
    bool flag7d1 = false;
    settings::ScalarList list7d8;
    uint64_t value7f8 = 0;
    settings::ScalarList list800;
    uint64_t value820 = 0;
    settings::SecretString16 secret828;
    // Told apart only by index, so the order of the defaults matters. The flags end at 0x86c, and
    // four bytes of tail padding bring the block to 0x870, which is 2160 bytes.
    bool flags858[20] = {true, false, false, false, false, true, false, true, true, false,
                         true, true, true, false, false, false, false, true, false, false};
};

struct VulPolicy {
    enum Type : int32_t { NoPolicy = 0, OrvaneFleetConsole = 1 };

    // Builds the whole settings block, so creating even a NoPolicy record draws an identifier and
    // can throw boost::uuids::entropy_error.
    VulPolicy() = default;
    // The texts go first, then the settings block.
    ~VulPolicy() = default;

    // A plain int32_t, so it can also hold a number that has no enumerator. Four bytes of padding
    // follow.
    int32_t PolicyType = NoPolicy;
    PolicySettings settings;
    settings::String16List texts;
};

namespace policy_detail {
// Two members of the same size that swap places can pass such checks, so their order has to be
// kept by hand.
static_assert(sizeof(Record184) == 184 && offsetof(Record184, list152) == 152, "Record184 layout");
static_assert(sizeof(Record360) == 360 && offsetof(Record360, texts) == 64 && offsetof(Record360, slot352) == 352,
              "Record360 layout");
static_assert(sizeof(Record200) == 200 && offsetof(Record200, texts) == 8, "Record200 layout");
static_assert(sizeof(Record344) == 344 && offsetof(Record344, list48) == 48 && offsetof(Record344, lists) == 88,
              "Record344 layout");
static_assert(sizeof(Entry56) == 56 && sizeof(Record168) == 168 && offsetof(Record168, text56) == 56 &&
                  offsetof(Record168, list104) == 104 && offsetof(Record168, list136) == 136,
              "Record168 layout");
static_assert(sizeof(Record104) == 104 && offsetof(Record104, slot96) == 96, "Record104 layout");
static_assert(sizeof(Record256) == 256 && offsetof(Record256, slot144) == 144 && offsetof(Record256, list176) == 176 &&
                  offsetof(Record256, text208) == 208,
              "Record256 layout");
}  // namespace policy_detail

}  // namespace vul

namespace vul {
// Serves direct members of PolicySettings, whose offsets count from the block's start. It is
// undefined again below, so files that include this header do not see it.
#define VUL_POLICY_AT(member, offset) (offsetof(PolicySettings, member) == (offset))
// The sections are checked with offsets from their own start. Section1 starts at 0, so only here
// do the figures equal the names.
static_assert(sizeof(PolicySettings::Section1) == 0xe8 && offsetof(PolicySettings::Section1, value008) == 0x08 &&
                  offsetof(PolicySettings::Section1, value024) == 0x24 &&
                  offsetof(PolicySettings::Section1, list030) == 0x30 &&
                  offsetof(PolicySettings::Section1, list058) == 0x58 &&
                  offsetof(PolicySettings::Section1, value07c) == 0x7c &&
                  offsetof(PolicySettings::Section1, scopeSet) == 0x80 &&
                  offsetof(PolicySettings::Section1, value0e0) == 0xe0 &&
                  offsetof(PolicySettings::Section1, flag0e4) == 0xe4,
              "policy section 1 layout");
// 0x0e8 + 0x40 = 0x128 for flag128, and 0x0e8 + 0x98 = 0x180 for the start of Section3.
static_assert(sizeof(PolicySettings::Section2) == 0x98 && offsetof(PolicySettings::Section2, flag128) == 0x40 &&
                  offsetof(PolicySettings::Section2, Uuid) == 0x68,
              "policy section 2 layout");
static_assert(sizeof(PolicySettings::Section3) == 0x70 && offsetof(PolicySettings::Section3, scopes) == 0x28 &&
                  offsetof(PolicySettings::Section3, value1ec) == 0x6c,
              "policy section 3 layout");
static_assert(sizeof(PolicySettings::Section4) == 0x90 && offsetof(PolicySettings::Section4, list200) == 0x10,
              "policy section 4 layout");
// busAccess at 0x4c confirms the 18 devices: 0x04 + 18 * 4 = 0x4c. In the block, 0x2b0 + 0xf8 =
// 0x3a8.
static_assert(sizeof(PolicySettings::DeviceControl) == 0x118 &&
                  offsetof(PolicySettings::DeviceControl, deviceAccess) == 0x04 &&
                  offsetof(PolicySettings::DeviceControl, busAccess) == 0x4c &&
                  offsetof(PolicySettings::DeviceControl, list308) == 0x58 &&
                  offsetof(PolicySettings::DeviceControl, schedules) == 0x78 &&
                  offsetof(PolicySettings::DeviceControl, userAccess3a8) == 0xf8,
              "device control section layout");
// 0x408 + 0x48 = 0x450, and 0x408 + 0x68 leads to flag470.
static_assert(sizeof(PolicySettings::Section6) == 0x68 && offsetof(PolicySettings::Section6, list450) == 0x48,
              "policy section 6 layout");
static_assert(sizeof(PolicySettings) == 2160 && alignof(PolicySettings) == 8, "policy settings block size");
// A shift can carry on into the members behind it, so start with the first group that fails.
static_assert(VUL_POLICY_AT(section1, 0x000) && VUL_POLICY_AT(section2, 0x0e8) && VUL_POLICY_AT(section3, 0x180) &&
                  VUL_POLICY_AT(section4, 0x1f0) && VUL_POLICY_AT(list280, 0x280) && VUL_POLICY_AT(flag2a0, 0x2a0) &&
                  VUL_POLICY_AT(value2a4, 0x2a4) && VUL_POLICY_AT(flag2a8, 0x2a8) && VUL_POLICY_AT(flag2ac, 0x2ac) &&
                  VUL_POLICY_AT(deviceControl, 0x2b0),
              "policy settings block, first half");
static_assert(VUL_POLICY_AT(value3c8, 0x3c8) && VUL_POLICY_AT(flag3d0, 0x3d0) && VUL_POLICY_AT(value3d8, 0x3d8) &&
                  VUL_POLICY_AT(flag3dc, 0x3dc) && VUL_POLICY_AT(value3e0, 0x3e0) && VUL_POLICY_AT(flag3e4, 0x3e4) &&
                  VUL_POLICY_AT(list3e8, 0x3e8) && VUL_POLICY_AT(section6, 0x408) && VUL_POLICY_AT(flag470, 0x470) &&
                  VUL_POLICY_AT(value474, 0x474) && VUL_POLICY_AT(flag478, 0x478) && VUL_POLICY_AT(list480, 0x480) &&
                  VUL_POLICY_AT(value4a0, 0x4a0) && VUL_POLICY_AT(value4a4, 0x4a4) &&
                  VUL_POLICY_AT(monitoredPorts, 0x4a8),
              "policy settings block, device control to monitored ports");
static_assert(VUL_POLICY_AT(value4d0, 0x4d0) && VUL_POLICY_AT(flag4d4, 0x4d4) && VUL_POLICY_AT(UseProxy, 0x4d8) &&
                  VUL_POLICY_AT(ProxyServer, 0x4e0) && VUL_POLICY_AT(ProxyPort, 0x510) &&
                  VUL_POLICY_AT(flag512, 0x512) && VUL_POLICY_AT(ProxyUser, 0x518) &&
                  VUL_POLICY_AT(ProxyPassword, 0x548),
              "policy settings block, proxy server");
static_assert(VUL_POLICY_AT(list578, 0x578) && VUL_POLICY_AT(value598, 0x598) && VUL_POLICY_AT(list5a0, 0x5a0) &&
                  VUL_POLICY_AT(value5c0, 0x5c0) && VUL_POLICY_AT(UseDocker, 0x5c4) &&
                  VUL_POLICY_AT(DockerSocket, 0x5c8) && VUL_POLICY_AT(UseCrio, 0x5f8) &&
                  VUL_POLICY_AT(CrioConfig, 0x600) && VUL_POLICY_AT(UsePodman, 0x630) &&
                  VUL_POLICY_AT(PodmanBinary, 0x638) && VUL_POLICY_AT(PodmanStorage, 0x668) &&
                  VUL_POLICY_AT(UseRunc, 0x698) && VUL_POLICY_AT(RuncBinary, 0x6a0) &&
                  VUL_POLICY_AT(RuncStateRoot, 0x6d0),
              "policy settings block, container runtimes");
static_assert(VUL_POLICY_AT(value700, 0x700) && VUL_POLICY_AT(list708, 0x708) && VUL_POLICY_AT(list728, 0x728) &&
                  VUL_POLICY_AT(list748, 0x748) && VUL_POLICY_AT(flag768, 0x768) && VUL_POLICY_AT(value76c, 0x76c) &&
                  VUL_POLICY_AT(list770, 0x770) && VUL_POLICY_AT(value790, 0x790) && VUL_POLICY_AT(value79c, 0x79c) &&
                  VUL_POLICY_AT(text7a0, 0x7a0) && VUL_POLICY_AT(flag7d0, 0x7d0) && VUL_POLICY_AT(flag7d1, 0x7d1) &&
                  VUL_POLICY_AT(list7d8, 0x7d8) && VUL_POLICY_AT(value7f8, 0x7f8) && VUL_POLICY_AT(list800, 0x800) &&
                  VUL_POLICY_AT(value820, 0x820) && VUL_POLICY_AT(secret828, 0x828) &&
                  VUL_POLICY_AT(flags858, 0x858),
              "policy settings block, last group");
#undef VUL_POLICY_AT
// 8 + 2160 = 2168 = 0x878 for texts, whose 32 bytes end the record at 2200.
static_assert(sizeof(VulPolicy) == 2200 && alignof(VulPolicy) == 8 && offsetof(VulPolicy, settings) == 0x008 &&
                  offsetof(VulPolicy, texts) == 0x878,
              "policy record layout");
}  // namespace vul
