// The service side of the backup storage's remoting: arguments that do not decode never reach the
// service's object, and unknown operations are refused.
#include "platform/remoting/backup_stubs.h"

#include <gtest/gtest.h>

#include "oxa/testing/test_object.h"
#include "platform/remoting/backup_codec.h"

namespace oxa::remoting {
namespace {

// Each override counts its call before doing anything else, so a count of zero proves that the
// stub stopped the request before it reached the service's object.
class CountingManager : public oxa::testing::TestObject<vul::IVultBackupManager> {
public:
    result_t Query(const vul::QueryFilter&, vul::BackupItems& items) override {
        ++calls;
        vul::BackupItemInfo item;
        item.id = 3;
        items.push_back(item);
        return sOk;
    }
    result_t Remove(const vul::QueryFilter&) override {
        ++calls;
        return sOk;
    }
    // Keeps the number of ids, which lets a test see that the whole list arrived and that this
    // overload, not the filter one, was chosen.
    result_t Remove(const types::vector_t<std::uint64_t>& ids) override {
        ++calls;
        lastIds = ids.size();
        return sOk;
    }
    result_t Restore(vul::BackupId, const types::string16_t&) override {
        ++calls;
        return sOk;
    }
    int calls = 0;
    std::size_t lastIds = 0;
};

TEST(BackupStubs, ArgumentsThatDoNotDecodeNeverReachTheService) {
    CountingManager manager;
    // Where the arguments start with a count, the four 0xff bytes claim 4,294,967,295 entries with
    // only two bytes behind them. Where they start with a 64-bit id, as for Restore, six bytes are
    // too few.
    const std::vector<std::uint8_t> garbage = {0xff, 0xff, 0xff, 0xff, 1, 2};
    for (std::uint32_t operation :
         {ops::kBackupQuery, ops::kBackupRemoveByFilter, ops::kBackupRemoveByIds, ops::kBackupRestore}) {
        Reader in(garbage);
        Writer outs;
        EXPECT_EQ(DispatchBackupManager(&manager, operation, in, outs), errSyntaxError)
            << operation;
        EXPECT_TRUE(outs.Bytes().empty());
    }
    // Trailing bytes after good arguments are refused as well.
    Writer restore;
    // The id and the empty path are complete on their own; the single byte after them is the only
    // thing wrong.
    restore.U64(9);
    restore.String16(types::string16_t());
    restore.U8(0);
    Reader in(restore.Bytes());
    Writer outs;
    EXPECT_EQ(DispatchBackupManager(&manager, ops::kBackupRestore, in, outs), errSyntaxError);
    // Covers the garbage above as well, as the same manager served all five requests.
    EXPECT_EQ(manager.calls, 0);
}

TEST(BackupStubs, GoodArgumentsAreDecodedAndTheOutsEncoded) {
    CountingManager manager;
    Writer query;
    // A filter with no conditions is still a full record and has to be sent; leaving the bytes out
    // would be a decoding error.
    ASSERT_TRUE(WriteQueryFilter(query, vul::QueryFilter()));
    Reader in(query.Bytes());
    Writer outs;
    ASSERT_EQ(DispatchBackupManager(&manager, ops::kBackupQuery, in, outs), sOk);
    Reader answer(outs.Bytes());
    vul::BackupItems items;
    ASSERT_TRUE(ReadBackupItems(answer, items));
    ASSERT_EQ(items.size(), 1u);
    // The fake answers with id 3, so the item went through the stub's encoder and back.
    EXPECT_EQ(items[0].id, 3u);

    Writer ids;
    WriteBackupIds(ids, types::vector_t<std::uint64_t>{1, 2, 3});
    Reader idsIn(ids.Bytes());
    Writer idsOuts;
    EXPECT_EQ(DispatchBackupManager(&manager, ops::kBackupRemoveByIds, idsIn, idsOuts), sOk);
    EXPECT_EQ(manager.lastIds, 3u);
}

TEST(BackupStubs, UnknownOperationsAreRefused) {
    CountingManager manager;
    std::vector<std::uint8_t> none;
    // One empty reader serves both calls. The answer is errMethodNotFound and not errSyntaxError,
    // so an unknown operation is told apart from arguments that do not decode.
    Reader in(none);
    Writer outs;
    EXPECT_EQ(DispatchBackupManager(&manager, 7, in, outs), errMethodNotFound);
    EXPECT_EQ(DispatchBackupManager(&manager, 2, in, outs), errMethodNotFound);
    EXPECT_EQ(manager.calls, 0);
}

}  // namespace
}  // namespace oxa::remoting
