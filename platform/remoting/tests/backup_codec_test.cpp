// The backup storage's records and the storage query across the remoting: round trips, and input
// that is cut short or claims more than it carries.
#include "platform/remoting/backup_codec.h"

#include <gtest/gtest.h>

namespace oxa::remoting {
namespace {

// The two conditions carry values of different kinds, a 64-bit number and a text with a non-ASCII
// letter. The first leaves its logic at the default and the second names "OR", so both ways of
// building a condition are encoded.
vul::QueryFilter SampleFilter() {
    vul::QueryFilter filter;
    filter.conditions.push_back(vul::QueryCondition("ObjectId", "==", std::uint64_t{0x1122334455667788ull}));
    filter.conditions.push_back(vul::QueryCondition("Path", "contains", types::string16_t(u"/tmp/ä"), "OR"));
    filter.limit = 10;
    filter.offset = 3;
    filter.reserved = 7;
    filter.orderBy = types::string16_t(u"ObjectId DESC");
    return filter;
}

// Uses extreme values to show a field that is read too narrow or with the wrong sign. A danger
// level of 0x105 would turn into 5 if only one byte of it crossed, and a size of all ones would
// not survive a 32-bit field.
vul::BackupItemInfo SampleItem(std::uint64_t id) {
    vul::BackupItemInfo item;
    item.id = id;
    item.path = types::string16_t(u"/home/alice/\u0444\u0430\u0439\u043b");
    item.dangerLevel = static_cast<vul::types::DangerLevel::Type>(0x105);
    item.reserved60 = 0xdeadbeef;
    item.detectName = types::string8_t("EICAR-Test-File");
    item.reserved112 = 1;
    item.dateAdded = -1;
    item.size = 0xFFFFFFFFFFFFFFFFull;
    return item;
}

TEST(BackupCodec, QueryFilterRoundTrip) {
    Writer out;
    ASSERT_TRUE(WriteQueryFilter(out, SampleFilter()));
    Reader in(out.Bytes());
    vul::QueryFilter read;
    ASSERT_TRUE(ReadQueryFilter(in, read));
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read.conditions.size(), 2u);
    EXPECT_TRUE(read.conditions[0].fieldName == u"ObjectId");
    // The value must come back as the kind it went in as, because get_if looks for exactly that
    // type; a number sent as another width would not be found here.
    EXPECT_EQ(*read.conditions[0].value.get_if<std::uint64_t>(), 0x1122334455667788ull);
    EXPECT_TRUE(read.conditions[1].relation == u"contains");
    EXPECT_TRUE(*read.conditions[1].value.get_if<types::string16_t>() == u"/tmp/ä");
    EXPECT_TRUE(read.conditions[1].logic == u"OR");
    EXPECT_EQ(read.limit, 10u);
    EXPECT_EQ(read.offset, 3u);
    EXPECT_EQ(read.reserved, 7u);
    EXPECT_TRUE(read.orderBy == u"ObjectId DESC");
}

TEST(BackupCodec, ItemsRoundTripEveryField) {
    vul::BackupItems items;
    items.push_back(SampleItem(1));
    items.push_back(SampleItem(2));
    Writer out;
    WriteBackupItems(out, items);
    Reader in(out.Bytes());
    vul::BackupItems read;
    read.push_back(SampleItem(0));  // decoded items are appended
    ASSERT_TRUE(ReadBackupItems(in, read));
    EXPECT_TRUE(in.AtEnd());
    // One item was there before and two were decoded, which makes three; index 2 is the second
    // decoded item, with id 2.
    ASSERT_EQ(read.size(), 3u);
    const vul::BackupItemInfo& item = read[2];
    EXPECT_EQ(item.id, 2u);
    EXPECT_TRUE(item.path == SampleItem(2).path);
    EXPECT_EQ(static_cast<int>(item.dangerLevel), 0x105);
    EXPECT_EQ(item.reserved60, 0xdeadbeefu);
    EXPECT_EQ(item.detectName.std_string(), "EICAR-Test-File");
    EXPECT_EQ(item.reserved112, 1u);
    EXPECT_EQ(item.dateAdded, -1);
    EXPECT_EQ(item.size, 0xFFFFFFFFFFFFFFFFull);
}

TEST(BackupCodec, IdsAndSettingsRoundTrip) {
    Writer out;
    // Two records go into one buffer with nothing between them. Each reader must stop exactly at
    // the end of its own record, or the next one starts at the wrong byte.
    WriteBackupIds(out, types::vector_t<std::uint64_t>{5, 1, 0xFFFFFFFFFFFFFFFFull});
    vul::settings::BackupSettings settings;
    settings.storagePeriod = 90;
    settings.sizeLimit = 4096;
    settings.folder = types::string16_t(u"/var/opt/orvane/mivo/common/objects-backup/");
    WriteBackupSettings(out, settings);
    Reader in(out.Bytes());
    types::vector_t<std::uint64_t> ids;
    vul::settings::BackupSettings read;
    // The reads must follow the order of the writes, as the bytes do not say which record comes
    // next.
    ASSERT_TRUE(ReadBackupIds(in, ids));
    ASSERT_TRUE(ReadBackupSettings(in, read));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(std::vector<std::uint64_t>(ids.begin(), ids.end()),
              (std::vector<std::uint64_t>{5, 1, 0xFFFFFFFFFFFFFFFFull}));
    EXPECT_EQ(read.storagePeriod, 90u);
    EXPECT_EQ(read.sizeLimit, 4096u);
    EXPECT_TRUE(read.folder == settings.folder);
}

// Every cut of a good encoding fails, and leaves the caller's record as it was.
TEST(BackupCodec, EveryTruncationFails) {
    Writer filter;
    ASSERT_TRUE(WriteQueryFilter(filter, SampleFilter()));
    for (std::size_t size = 0; size < filter.Bytes().size(); ++size) {
        Reader in(filter.Bytes().data(), size);
        vul::QueryFilter read;
        // 99 differs from the 10 in the encoded filter, so a limit that was stored before the cut
        // was noticed would show up.
        read.limit = 99;
        EXPECT_FALSE(ReadQueryFilter(in, read)) << size;
        EXPECT_EQ(read.limit, 99u);
    }
    vul::BackupItems items;
    items.push_back(SampleItem(1));
    Writer encoded;
    WriteBackupItems(encoded, items);
    for (std::size_t size = 0; size < encoded.Bytes().size(); ++size) {
        Reader in(encoded.Bytes().data(), size);
        vul::BackupItems read;
        EXPECT_FALSE(ReadBackupItems(in, read)) << size;
        // Items are appended on success, so a list that is still empty means that not even the
        // items decoded before the cut were added.
        EXPECT_TRUE(read.empty());
    }
}

TEST(BackupCodec, CountsBeyondTheDataAreRefusedBeforeAllocating) {
    // The counts cover different ways to get the bound wrong: the largest count, one that wraps
    // when multiplied in 32 bits (0x10000000 * 16 is 2^32, which becomes 0), and one that is only
    // slightly too large for the data.
    for (std::uint32_t count : {0xFFFFFFFFu, 0x10000000u, 2u}) {
        Writer out;
        out.U32(count);
        out.U64(1);  // at most one element's worth follows
        Reader items(out.Bytes());
        vul::BackupItems read;
        EXPECT_FALSE(ReadBackupItems(items, read)) << count;
        Reader filter(out.Bytes());
        vul::QueryFilter readFilter;
        EXPECT_FALSE(ReadQueryFilter(filter, readFilter)) << count;
        // Eight bytes hold exactly one id, so a refusal can only be expected above a count of 1.
        // The smallest count tried, 2, needs 16 bytes.
        if (count > 1) {
            Reader ids(out.Bytes());
            types::vector_t<std::uint64_t> readIds;
            EXPECT_FALSE(ReadBackupIds(ids, readIds)) << count;
        }
    }
}

TEST(BackupCodec, AnUnknownValueKindIsRefused) {
    // Builds by hand a filter with one condition in the order the reader expects: count, field
    // name, relation, value kind, value, logic, three numbers and the sort text. Everything but
    // the kind is well formed, so the kind alone must cause the refusal.
    Writer out;
    out.U32(1);
    out.String16(types::string16_t(u"ObjectId"));
    out.String16(types::string16_t(u"=="));
    out.U32(0x7777);  // no such variant kind
    out.U64(1);
    out.String16(types::string16_t(u"AND"));
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.String16(types::string16_t());
    Reader in(out.Bytes());
    vul::QueryFilter read;
    EXPECT_FALSE(ReadQueryFilter(in, read));
}

}  // namespace
}  // namespace oxa::remoting
