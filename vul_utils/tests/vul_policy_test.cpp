// The policy record: its defaults, the independence of the copied device-control lists, the
// identifier, and the wiping of the secret texts before their storage goes back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <unordered_map>

#include "oxa/testing/test_object.h"
#include "oxa/text.h"
#include "vul_utils/vul_policy.h"

namespace {

using oxa::types::string16_t;
using vul::PolicySettings;
using vul::VulPolicy;
namespace settings = vul::settings;

// Checks the policy record's defaults, the independence of its copies and the wiping of its
// secrets. The default tests read a freshly built record and share two helpers for structures that
// occur several times. The wiping tests look at raw memory in two ways: a record built in a local
// byte buffer shows its inline text after destruction, and WipeCheckingAllocator inspects heap
// blocks at the moment they are given back. This helper turns UTF-16 fields into UTF-8 for
// comparison with plain literals.
std::string Utf8(const string16_t& text) { return oxa::text::Utf16ToUtf8(text); }

// Hands out heap blocks and notes, for every block given back, whether it was all zeros.
class WipeCheckingAllocator : public oxa::testing::TestObject<oxa::IAllocator> {
  public:
    void* Allocate(std::size_t size) override
    {
        void* block = std::malloc(size);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Free receives only a pointer, so the size has to be remembered here for it to know how
        // many bytes to inspect.
        m_sizes[block] = size;
        return block;
    }
    void* Reallocate(void* block, std::size_t size) override
    {
        // Held across the realloc as well: once the old address is released, another thread may be
        // given it, and its new record must not be mistaken for the old one.
        std::lock_guard<std::mutex> lock(m_mutex);
        // Found before the realloc: a moved block's old pointer must not be read afterwards.
        const auto old = m_sizes.find(block);
        void* grown = std::realloc(block, size);
        // A failed realloc leaves the old block alive, so its record stays.
        if (!grown) return nullptr;
        // Erased before the new record is written. The insertion may rehash the map and invalidate
        // the iterator, and if the block did not move, a later erase would remove the new record.
        if (old != m_sizes.end()) m_sizes.erase(old);
        m_sizes[grown] = size;
        return grown;
    }
    void Free(void* block) override
    {
        {
            // The inner scope ends the lock before the block is released. Its record is gone by
            // then, so a reuse of the address starts afresh.
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto found = m_sizes.find(block);
            if (found != m_sizes.end()) {
                const auto* bytes = static_cast<const unsigned char*>(block);
                bool zero = true;
                // Covers the full recorded size, so leftovers behind the end of the text count as
                // dirty too.
                for (std::size_t i = 0; i < found->second; ++i)
                    zero = zero && bytes[i] == 0;
                (zero ? m_zeroFrees : m_dirtyFrees)++;
                m_sizes.erase(found);
            }
        }
        std::free(block);
    }

    // Reads without the lock, so call it when no other thread is using the allocator.
    int ZeroFrees() const { return m_zeroFrees; }
    int DirtyFrees() const { return m_dirtyFrees; }

  private:
    std::mutex m_mutex;
    // Live blocks and their requested sizes; entries leave when the block is freed or moved.
    std::unordered_map<void*, std::size_t> m_sizes;
    int m_zeroFrees = 0;
    int m_dirtyFrees = 0;
};

void ExpectSingleScope(const oxa::types::vector_t<settings::ScanScope>& scopes, const char* name, const char* path)
{
    // An ASSERT in a helper returns from the helper only, so the calling test goes on with its
    // other checks.
    ASSERT_EQ(scopes.size(), 1u);
    const settings::ScanScope& scope = scopes[0];
    EXPECT_EQ(Utf8(scope.Name), name);
    EXPECT_TRUE(scope.UseScanArea);
    EXPECT_STREQ(scope.Path.c_str(), path);
    ASSERT_EQ(scope.Masks.size(), 1u);
    EXPECT_STREQ(scope.Masks[0].c_str(), "*");
    EXPECT_EQ(scope.number, 0u);
}

void ExpectDefaultUserAccess(const settings::UserAccessList& list)
{
    // Guards the index below, as does the assertion on Entries two lines further down.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Utf8(list[0].User), "\\Everyone");
    ASSERT_EQ(list[0].Entries.size(), 1u);
    EXPECT_TRUE(list[0].Entries[0].UseRule);
    EXPECT_EQ(Utf8(list[0].Entries[0].Schedule), "Default");
    EXPECT_EQ(list[0].Entries[0].Access, 1u);
}

TEST(VulPolicy, DefaultRecordHasNoPolicyAndNoTexts)
{
    const VulPolicy policy;
    EXPECT_EQ(policy.PolicyType, 0);
    EXPECT_TRUE(policy.texts.empty());
    // Beyond being empty, the default list must not have reserved any storage.
    EXPECT_EQ(policy.texts.data(), nullptr);
}

TEST(PolicySettings, FirstHalfDefaults)
{
    const PolicySettings block;
    const auto& s1 = block.section1;
    // Joined with ||, so one line covers the group; a failure does not tell which flag was set.
    EXPECT_FALSE(s1.flag000 || s1.flag001 || s1.flag002 || s1.flag003);
    EXPECT_EQ(s1.value008, 60u);
    EXPECT_EQ(s1.value010, 0u);
    EXPECT_EQ(s1.value018, 2u);
    EXPECT_EQ(s1.value01c, 4u);
    EXPECT_TRUE(s1.flag023);
    EXPECT_FALSE(s1.flag020 || s1.flag021 || s1.flag022 || s1.flag028 || s1.flag050 || s1.flag0e4);
    EXPECT_EQ(s1.value024, 1u);
    EXPECT_TRUE(s1.flag078);
    EXPECT_EQ(s1.value07c, 3u);
    EXPECT_TRUE(s1.list030.empty() && s1.list058.empty());
    ExpectSingleScope(s1.scopeSet.scopes, "All objects", "/");
    EXPECT_TRUE(s1.scopeSet.masks.empty() && s1.scopeSet.entries.empty());

    ExpectSingleScope(block.section2.scopes, "Orvane internal objects", "/opt/orvane/mivo/");
    EXPECT_TRUE(block.section2.masks.empty() && block.section2.list130.empty());
    EXPECT_FALSE(block.section2.flag128);

    ExpectSingleScope(block.section3.scopes, "All shared folders", "AllShared");
    EXPECT_TRUE(block.section3.masks.empty() && block.section3.list188.empty());
    EXPECT_EQ(block.section3.value1ec, 30u);

    EXPECT_TRUE(block.section4.flag1f8);
    EXPECT_TRUE(block.section4.list200.empty() && block.section4.list220.empty() &&
                block.section4.list240.empty() && block.section4.list260.empty());
    EXPECT_TRUE(block.list280.empty());
    EXPECT_TRUE(block.flag2a0 && block.flag2a8 && block.flag2a9 && block.flag2aa);
    EXPECT_FALSE(block.flag2ab || block.flag2ac);
}

TEST(PolicySettings, IdentifierIsAFreshVersion4Uuid)
{
    // Collects the identifiers of eight blocks; the insertion at the end of the loop fails if one
    // repeats.
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        const PolicySettings block;
        const std::string id = Utf8(block.section2.Uuid);
        // The fixed positions below, up to 23, need the full length.
        ASSERT_EQ(id.size(), 36u) << id;
        // Hyphens at these places split the 36 characters into groups of 8, 4, 4, 4 and 12.
        for (size_t position : {8u, 13u, 18u, 23u})
            EXPECT_EQ(id[position], '-') << id;
        for (size_t k = 0; k < id.size(); ++k) {
            if (id[k] != '-') {
                // Lower-case digits only; an upper-case A to F fails.
                EXPECT_NE(std::strchr("0123456789abcdef", id[k]), nullptr) << id;
            }
        }
        // The first digit of the third group is the version. The first digit of the fourth carries
        // the variant in its two top bits, binary 10, which leaves 8, 9, a and b.
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::strchr("89ab", id[19]), nullptr) << id;
        EXPECT_TRUE(seen.insert(id).second) << "repeated identifier " << id;
    }
}

TEST(PolicySettings, DeviceControlDefaults)
{
    const PolicySettings block;
    const auto& dc = block.deviceControl;
    EXPECT_EQ(dc.value2b0, 0u);
    for (uint32_t access : dc.deviceAccess)
        EXPECT_EQ(access, 2u);
    for (uint32_t access : dc.busAccess)
        EXPECT_EQ(access, 0u);
    EXPECT_TRUE(dc.list308.empty());
    ASSERT_EQ(dc.schedules.size(), 1u);
    EXPECT_EQ(Utf8(dc.schedules[0].Name), "Default");
    EXPECT_EQ(Utf8(dc.schedules[0].text), "All");
    ASSERT_EQ(dc.schedules[0].DayHours.size(), 7u);
    for (uint32_t hours : dc.schedules[0].DayHours)
        EXPECT_EQ(hours, 0x00FFFFFFu);
    // Iterates over pointers, so the record's own lists are examined and not copies.
    for (const auto* list : {&dc.userAccess348, &dc.userAccess368, &dc.userAccess388, &dc.userAccess3a8})
        ExpectDefaultUserAccess(*list);
}

TEST(PolicySettings, UserAccessListsAreIndependentCopies)
{
    PolicySettings block;
    auto& changed = block.deviceControl.userAccess368;
    // Changes the list at several depths: a text, a number in a nested entry, the length of the
    // nested list, and a value inside a schedule. Storage shared at one of these levels would show
    // up in another list or in the defaults.
    changed[0].User = u"\\Somebody";
    changed[0].Entries[0].Access = 0;
    changed[0].Entries.push_back(settings::UserAccessEntry());
    block.deviceControl.schedules[0].DayHours[0] = 0;

    ExpectDefaultUserAccess(block.deviceControl.userAccess348);
    ExpectDefaultUserAccess(block.deviceControl.userAccess388);
    ExpectDefaultUserAccess(block.deviceControl.userAccess3a8);
    ExpectDefaultUserAccess(settings::DefaultUserAccesses);
    EXPECT_EQ(settings::DefaultAccessSchedules[0].DayHours[0], 0x00FFFFFFu);
    // This text was never written to, so equal contents would prove nothing; comparing addresses
    // shows whether the copy has storage of its own.
    EXPECT_NE(changed[0].Entries[0].Schedule.data(), settings::DefaultUserAccesses[0].Entries[0].Schedule.data());
    // A second block starts from the untouched defaults.
    const PolicySettings other;
    ExpectDefaultUserAccess(other.deviceControl.userAccess368);
}

TEST(PolicySettings, SecondHalfDefaults)
{
    const PolicySettings block;
    EXPECT_EQ(block.value3e0, 60u);
    EXPECT_TRUE(block.flag3dc);
    EXPECT_EQ(block.section6.value408, 1u);
    EXPECT_TRUE(block.section6.list410.empty() && block.section6.list430.empty() && block.section6.list450.empty());
    EXPECT_TRUE(block.flag470);
    EXPECT_EQ(block.value4a4, 1u);

    EXPECT_EQ(block.monitoredPorts.MonitorNetworkPorts, 0u);
    // Empty inside the policy record, although a MonitoredPorts built on its own starts with
    // fourteen ports, as a later test shows.
    EXPECT_TRUE(block.monitoredPorts.Ports.empty());

    EXPECT_FALSE(block.UseProxy);
    EXPECT_EQ(block.ProxyPort, 3128u);
    EXPECT_TRUE(block.ProxyServer.empty() && block.ProxyUser.empty() && block.ProxyPassword.empty());

    EXPECT_EQ(block.value598, 90u);
    EXPECT_TRUE(block.UseDocker && block.UseCrio && block.UsePodman && block.UseRunc);
    EXPECT_STREQ(block.DockerSocket.c_str(), "/var/run/docker.sock");
    EXPECT_STREQ(block.CrioConfig.c_str(), "/etc/crio/crio.conf");
    EXPECT_STREQ(block.PodmanBinary.c_str(), "/usr/bin/podman");
    EXPECT_STREQ(block.PodmanStorage.c_str(), "/var/lib/containers/storage");
    EXPECT_STREQ(block.RuncBinary.c_str(), "/usr/bin/runc");
    EXPECT_STREQ(block.RuncStateRoot.c_str(), "/run/runc-ctrs");

    EXPECT_EQ(block.value700, 1u);
    EXPECT_EQ(block.value76c, 1u);
    EXPECT_EQ(block.value790, 10u);
    EXPECT_EQ(block.value794, 1024u);
    EXPECT_EQ(block.value798, 30u);
    EXPECT_EQ(block.value79c, 8081u);
    EXPECT_TRUE(block.flag7d0);
    EXPECT_FALSE(block.flag7d1);
    EXPECT_TRUE(block.secret828.empty());
    // The flags that start out true are 0, 5, 7, 8, 10, 11, 12 and 17.
    const bool expected[20] = {true, false, false, false, false, true, false, true, true, false,
                               true, true, true, false, false, false, false, true, false, false};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block.flags858[i], expected[i]) << "flag " << i;
}

TEST(MonitoredPorts, OnItsOwnListsTheFourteenWellKnownPorts)
{
    const settings::MonitoredPorts ports;
    EXPECT_EQ(ports.MonitorNetworkPorts, 0u);
    const uint32_t expected[] = {80, 81, 82, 83, 443, 968, 1080, 3128, 7900, 8000, 8080, 8088, 8888, 11523};
    ASSERT_EQ(ports.Ports.size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(ports.Ports[i].Port, expected[i]);
        // Chosen by index and not by port: index 4 is port 443 and index 7 is port 3128.
        // Reordering the expected ports means adjusting these two.
        const char* description = i == 4 ? "HTTPS" : i == 7 ? "Default proxy server port" : "HTTP";
        EXPECT_STREQ(ports.Ports[i].Description.c_str(), description) << "port " << expected[i];
    }
    const settings::MonitoredPorts copy(ports);
    ASSERT_EQ(copy.Ports.size(), 14u);
    // The copy must own its description text and not point into the original.
    EXPECT_NE(copy.Ports[7].Description.data(), ports.Ports[7].Description.data());
}

TEST(PolicySettings, SecretsAreWipedInTheirInlineBuffers)
{
    // A plain byte buffer keeps the memory readable after the destructor has run. It needs the
    // record's alignment for the placement new below.
    alignas(PolicySettings) unsigned char storage[sizeof(PolicySettings)];
    auto* block = new (storage) PolicySettings();
    // Seven units and the terminator take 8 * 2 = 16 bytes, which is exactly the buffer inspected
    // below; a longer text would go to the heap.
    block->ProxyPassword = settings::SecretString16(u"pw12345");  // 7 units: inline
    block->secret828 = settings::SecretString16(u"s3cret");
    // Confirms that the text really lies 32 bytes into the member. Without this, a changed layout
    // could let the zero check pass on unrelated bytes.
    ASSERT_EQ(block->ProxyPassword.value().data(),
              reinterpret_cast<const char16_t*>(storage + offsetof(PolicySettings, ProxyPassword) + 32));
    // Called by hand, because an object made by placement new is not destroyed automatically.
    block->~PolicySettings();
    for (size_t offset : {offsetof(PolicySettings, ProxyPassword), offsetof(PolicySettings, secret828)}) {
        const unsigned char* inlineBuffer = storage + offset + 32;
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(inlineBuffer[i], 0) << "offset " << offset << " byte " << i;
    }
}

TEST(PolicySettings, SecretsAreWipedOnTheHeapBeforeTheyAreFreed)
{
    // Declared outside the inner scope, because the strings give their blocks back to it when the
    // record is destroyed.
    WipeCheckingAllocator allocator;
    {
        PolicySettings block;
        block.ProxyPassword =
            settings::SecretString16(string16_t(u"a password much longer than the inline buffer", &allocator));
        block.secret828 = settings::SecretString16(string16_t(u"another long secret text here", &allocator));
        // Replacing a secret wipes the one it replaces.
        block.ProxyPassword = settings::SecretString16(string16_t(u"the second long password text", &allocator));
        // Three blocks have been handed over and one replaced, so a single wiped block has come
        // back so far.
        EXPECT_EQ(allocator.ZeroFrees(), 1);
    }
    // The second password and the other secret follow when the record is destroyed, making three.
    EXPECT_EQ(allocator.ZeroFrees(), 3);
    // Also covers the temporaries: a leftover unwiped buffer from passing the texts in would be
    // counted here.
    EXPECT_EQ(allocator.DirtyFrees(), 0);
    // No string may still hold a reference to the allocator at this point.
    EXPECT_EQ(allocator.RefCount(), 0u);
}

TEST(SecretString16, ClearAndCopyKeepEveryCopyWiped)
{
    WipeCheckingAllocator allocator;
    {
        settings::SecretString16 secret(string16_t(u"a long secret that needs the heap", &allocator));
        // The copy has a block of its own, so clearing the original below must not affect it.
        settings::SecretString16 copy(secret);
        EXPECT_EQ(oxa::text::Utf16ToUtf8(copy.value()), "a long secret that needs the heap");
        secret.Clear();
        EXPECT_TRUE(secret.empty());
        settings::SecretString16 moved(std::move(copy));
        // Reading the source after the move is deliberate: it must no longer hold the secret.
        EXPECT_TRUE(copy.empty());
    }
    EXPECT_EQ(allocator.DirtyFrees(), 0);
    // Two blocks for three objects: the original's and the copy's, the latter taken over by the
    // move without a new allocation.
    EXPECT_EQ(allocator.ZeroFrees(), 2);
}

}  // namespace
