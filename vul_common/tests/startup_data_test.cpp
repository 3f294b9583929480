/*
 * Checks that default-constructed startup and application settings hold fixed values, that
 * application settings copy member by member, and that a secret text is overwritten with zeros
 * when its record is destroyed. 16-bit texts are turned into UTF-8 before they are compared, while
 * 8-bit ones are compared as C strings. The wipe is observed in two ways: an allocator takes a
 * snapshot of a heap block just before freeing it, and a record built inside a raw byte array is
 * read back after its destructor has run.
 */
#include "vul_common/startup_data.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "oxa/interfaces.h"
#include "oxa/text.h"
#include "vul_common/app_settings.h"

namespace {

std::string Utf8(const oxa::types::string16_t& text)
{
    return oxa::text::Utf16ToUtf8(text);
}

TEST(StartupData, Defaults)
{
    const vul::loader::StartupData data;
    EXPECT_FALSE(data.eulaAccepted);
    EXPECT_EQ(data.execArgMax, 1);
    EXPECT_EQ(data.execEnvMax, 0);
    EXPECT_FALSE(data.useFanotify);
    EXPECT_STREQ(data.serverSocketPath.c_str(), "/var/run/rivorere.sock");
    EXPECT_TRUE(data.coreDumps);
    EXPECT_FALSE(data.startupTraces);
    EXPECT_STREQ(data.packageType.c_str(), "");
    EXPECT_STREQ(data.controlSocketPath.c_str(), "/var/run/bl4control");
    EXPECT_FALSE(data.localeApplied);
    EXPECT_STREQ(data.locale.c_str(), "en_US.UTF-8");
    EXPECT_STREQ(data.uiLanguage.c_str(), "en");
    EXPECT_EQ(data.scanMemoryLimit, 8192u);
    EXPECT_EQ(data.pingInterval, 2000);
    EXPECT_EQ(data.pcid, vul::loader::Identifier{});
    EXPECT_EQ(data.machineId, vul::loader::Identifier{});
    // These four marks are separate single bits (0x100, 0x200, 0x400, 0x800), so they can be
    // combined in one number without hiding each other.
    EXPECT_EQ(data.wtpFwMark, 256);
    EXPECT_EQ(data.ntpFwMark, 512);
    EXPECT_EQ(data.bypassFwMark, 1024);
    EXPECT_EQ(data.bypassNflogMark, 2048);
    EXPECT_EQ(data.proxyRouteTable, 101);
    EXPECT_STREQ(data.productVersion.c_str(), "1.3.0.1054");
    EXPECT_STREQ(data.caCrtPath.c_str(), "/etc/opt/orvane/mivo/ca.crt");
    EXPECT_STREQ(data.caPemPath.c_str(), "/etc/opt/orvane/mivo/ca.pem");
    EXPECT_STREQ(data.setupScriptPath.c_str(), "/opt/orvane/mivo/bin/mivo-setup.pl");
    // The folder texts end with a slash, so a file name can be appended as it is. The two bases
    // folders further down are relative names, unlike the absolute ones here.
    EXPECT_EQ(Utf8(data.productDataFolder), "/var/opt/orvane/mivo/");
    EXPECT_EQ(Utf8(data.updatesFolder), "/var/opt/orvane/mivo/common/updates/");
    EXPECT_EQ(Utf8(data.updatesDataFolder), "/var/opt/orvane/mivo/common/updates/data/data/");
    EXPECT_EQ(Utf8(data.tavStatementFile), "tav_mivonl1.qmx");
    EXPECT_EQ(Utf8(data.basesFolder), "avbases/");
    EXPECT_EQ(Utf8(data.basesBackupFolder), "avbases-backup/");
    EXPECT_FALSE(data.additionalDnsLookup);
    EXPECT_STREQ(data.auditFifoPath.c_str(), "/var/run/audit-messages");
}

TEST(AppSettings, Defaults)
{
    const vul::settings::AppSettings settings;
    EXPECT_STREQ(settings.sambaConfigPath.c_str(), "/etc/samba/smb.conf");
    EXPECT_STREQ(settings.nfsExportsPath.c_str(), "/etc/exports");
    EXPECT_EQ(Utf8(settings.traceFolder), "/var/log/orvane/mivo/");
    EXPECT_EQ(settings.traceLevel, 0);
    EXPECT_EQ(settings.traceMaxFileCount, 5);
    EXPECT_EQ(settings.traceMaxFileSize, 500);
    EXPECT_EQ(settings.useTav, 0);
    EXPECT_STREQ(settings.eventsDatabasePath.c_str(), "/var/opt/orvane/mivo/private/storage/events.db");
    EXPECT_EQ(settings.reservedNumber1, 16384);
    EXPECT_EQ(settings.reservedNumber2, 500000);
    EXPECT_EQ(settings.reservedNumber4, 1);
    EXPECT_TRUE(settings.reservedFlag5);
    EXPECT_TRUE(settings.reservedSecret.empty());
    EXPECT_EQ(settings.reservedList1.size(), 0u);
}

// A number, a text and a list stand for the members. One that the copy missed would show its
// default instead, for example 0 rather than 3 for traceLevel.
TEST(AppSettings, CopiesMemberByMember)
{
    vul::settings::AppSettings settings;
    settings.traceLevel = 3;
    settings.traceFolder = vul::loader::AsciiToUtf16("/tmp/x");
    settings.reservedList1.push_back(oxa::types::string8_t("item"));
    const vul::settings::AppSettings copy(settings);
    EXPECT_EQ(copy.traceLevel, 3);
    EXPECT_EQ(Utf8(copy.traceFolder), "/tmp/x");
    // Must stop the test on failure, because the next line indexes the first element.
    ASSERT_EQ(copy.reservedList1.size(), 1u);
    EXPECT_STREQ(copy.reservedList1[0].c_str(), "item");
}

// Keeps a copy of every block as it was when it was given back.
class SnapshotAllocator final : public oxa::IAllocator {
public:
    // The object lives on the test's stack, so the count is only bookkeeping and reaching zero
    // deletes nothing.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    result_t QueryInterface(oxa::iid_t, void**) override { return oxa::errInterfaceNotSupported; }
    void* Allocate(std::size_t size) override
    {
        void* block = std::malloc(size);
        // Free receives no size, so the length of the latest request is kept for it.
        lastSize = size;
        return block;
    }
    void* Reallocate(void*, std::size_t) override { return nullptr; }
    void Free(void* block) override
    {
        // The bytes have to be taken before std::free, since reading them afterwards is undefined.
        // The length fits only if the block has the size requested last, which holds for two
        // blocks with the same text. Each call replaces the previous snapshot.
        if (block != nullptr)
            freed.assign(static_cast<const char*>(block), lastSize);
        std::free(block);
    }

    std::uint32_t refs = 1;
    std::size_t lastSize = 0;
    std::string freed;
};

TEST(AppSettings, DestructionWipesTheSecretText)
{
    SnapshotAllocator allocator;
    {
        vul::settings::AppSettings settings;
        // Declared after the settings and therefore destroyed before them, which leaves the block
        // of the settings as the last snapshot.
        const oxa::types::string16_t secret(u"secret-password-text", &allocator);
        settings.reservedSecret = secret;
        // Without the allocator carried over by the assignment, the block of the settings would be
        // freed elsewhere and never be seen here.
        ASSERT_EQ(settings.reservedSecret.get_allocator(), &allocator);
    }
    // An empty snapshot would pass the zero check below without proving anything.
    ASSERT_FALSE(allocator.freed.empty());
    // Only the block of the settings' copy remains to be checked; the first one freed was `secret`.
    EXPECT_EQ(allocator.freed.find_first_not_of('\0'), std::string::npos);

    // An inline text lives inside the record itself.
    alignas(vul::settings::AppSettings) unsigned char storage[sizeof(vul::settings::AppSettings)];
    // Placement new puts the record into memory that outlives it, so the destructor is called by
    // hand and the bytes stay readable.
    auto* settings = new (storage) vul::settings::AppSettings;
    settings->reservedSecret = oxa::types::string16_t(u"pwd1234");
    ASSERT_TRUE(settings->reservedSecret.is_inline());
    const char16_t* units = settings->reservedSecret.data();
    // The position is worked out while the text still exists; after the destructor only the raw
    // array may be used.
    const std::size_t offset = reinterpret_cast<const unsigned char*>(units) - storage;
    settings->~AppSettings();
    // "pwd1234" has 7 units of 2 bytes, so 14 bytes must be zero.
    for (std::size_t i = 0; i < 7 * sizeof(char16_t); ++i)
        EXPECT_EQ(storage[offset + i], 0) << i;
}

TEST(AsciiToUtf16, CopiesEveryCharacter)
{
    EXPECT_EQ(Utf8(vul::loader::AsciiToUtf16("abc/")), "abc/");
    EXPECT_TRUE(vul::loader::AsciiToUtf16("").empty());
}

}  // namespace
