// The stand-in's backup storage: the world-file form, the query whitelist, removals, and restores
// that write only below the sandbox folder, only to the object's own path.
#include "platform/service/backup_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <json/reader.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace mivo::standin {
namespace {

Json::Value ParseJson(const std::string& text) {
    Json::CharReaderBuilder builder;
    Json::Value value;
    std::string errors;
    std::istringstream in(text);
    EXPECT_TRUE(Json::parseFromStream(builder, in, &value, &errors)) << errors;
    return value;
}

void Fill(BackupStore& store, const std::string& json) {
    BackupState state;
    std::string error;
    EXPECT_TRUE(BackupStore::Parse(ParseJson(json), state, error)) << error;
    store.Replace(std::move(state));
}

const char kThreeObjects[] = R"({"objects": [
    {"id": 3, "path": "/srv/c", "dangerLevel": 2, "size": 300},
    {"id": 1, "path": "/srv/a", "dangerLevel": 0, "size": 100, "children": [10, 11]},
    {"id": 2, "path": "/srv/b", "dangerLevel": 5, "size": 200, "restoreAnswer": "0x80010105"}]})";

vul::QueryFilter Where(const char* field, const char* relation, const oxa::types::variant_t& value) {
    vul::QueryFilter filter;
    filter.conditions.push_back(vul::QueryCondition(field, relation, value));
    return filter;
}

std::vector<std::uint64_t> Ids(const BackupStore& store, const vul::QueryFilter& filter, result_t expected = 0) {
    vul::BackupItems items;
    EXPECT_EQ(store.Query(filter, items), expected);
    std::vector<std::uint64_t> ids;
    for (const auto& item : items) ids.push_back(item.id);
    return ids;
}

// A fresh folder of its own, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/backup-store-XXXXXX";
        m_path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(BackupStore, DefaultsWithoutABackupPart) {
    BackupState state;
    std::string error;
    ASSERT_TRUE(BackupStore::Parse(Json::Value(), state, error));
    EXPECT_TRUE(state.objects.empty());
    EXPECT_EQ(state.settings.storagePeriod, 90u);
    EXPECT_EQ(state.settings.sizeLimit, 0u);
    EXPECT_TRUE(state.settings.folder == u"/var/opt/orvane/mivo/common/objects-backup/");
    EXPECT_TRUE(state.restoreRoot.empty());
}

TEST(BackupStore, RefusesWhatItCannotUse) {
    for (const char* json :
         {R"([])", R"({"objects": {}})", R"({"objects": [{"path": "/x"}]})", R"({"objects": [{"id": -1}]})",
          R"({"objects": [{"id": 1, "size": "big"}]})", R"({"objects": [{"id": 1, "restoreAnswer": "soon"}]})",
          R"({"settings": {"period": -3}})", R"({"restoreRoot": ""})"}) {
        BackupState state;
        std::string error;
        EXPECT_FALSE(BackupStore::Parse(ParseJson(json), state, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

TEST(BackupStore, ListsInAscendingIdsWithTheirFields) {
    BackupStore store;
    Fill(store, kThreeObjects);
    vul::BackupItems items;
    ASSERT_EQ(store.Query(vul::QueryFilter(), items), 0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 1u);
    EXPECT_TRUE(items[1].path == u"/srv/b");
    EXPECT_EQ(items[1].dangerLevel, vul::types::DangerLevel::Error);
    EXPECT_EQ(items[2].size, 300u);
}

TEST(BackupStore, QueriesByTheKnownFields) {
    BackupStore store;
    Fill(store, kThreeObjects);
    EXPECT_EQ(Ids(store, Where("ObjectId", "==", std::uint64_t{2})), (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(Ids(store, Where("ChildrenList", "contains", std::uint64_t{11})), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(Ids(store, Where("ChildrenList", "contains", std::uint64_t{2})), (std::vector<std::uint64_t>{}));
    EXPECT_EQ(Ids(store, Where("Size", ">=", std::int64_t{200})), (std::vector<std::uint64_t>{2, 3}));
    EXPECT_EQ(Ids(store, Where("DangerLevel", "<", std::int32_t{3})), (std::vector<std::uint64_t>{1, 3}));
    EXPECT_EQ(Ids(store, Where("Path", "contains", oxa::types::string16_t(u"/b"))), (std::vector<std::uint64_t>{2}));

    vul::QueryFilter either = Where("ObjectId", "==", std::uint64_t{1});
    either.conditions.push_back(vul::QueryCondition("ObjectId", "==", std::uint64_t{3}, "OR"));
    EXPECT_EQ(Ids(store, either), (std::vector<std::uint64_t>{1, 3}));

    vul::QueryFilter page;
    page.orderBy = oxa::types::string16_t(u"ObjectId DESC");
    page.offset = 1;
    page.limit = 1;
    EXPECT_EQ(Ids(store, page), (std::vector<std::uint64_t>{2}));
}

TEST(BackupStore, RefusesFieldsRelationsAndOrdersItDoesNotKnow) {
    BackupStore store;
    Fill(store, kThreeObjects);
    const result_t refused = oxa::errInvalidArgument;
    EXPECT_TRUE(Ids(store, Where("ObjectId; DROP TABLE objects", "==", std::uint64_t{1}), refused).empty());
    EXPECT_TRUE(Ids(store, Where("ObjectId", "LIKE", std::uint64_t{1}), refused).empty());
    EXPECT_TRUE(Ids(store, Where("ObjectId", "==", oxa::types::string16_t(u"1")), refused).empty());
    EXPECT_TRUE(Ids(store, Where("ChildrenList", "==", std::uint64_t{10}), refused).empty());
    vul::QueryFilter badLogic = Where("ObjectId", "==", std::uint64_t{1});
    badLogic.conditions.push_back(vul::QueryCondition("ObjectId", "==", std::uint64_t{2}, "XOR"));
    EXPECT_TRUE(Ids(store, badLogic, refused).empty());
    vul::QueryFilter badOrder;
    badOrder.orderBy = oxa::types::string16_t(u"Size; --");
    EXPECT_TRUE(Ids(store, badOrder, refused).empty());
}

TEST(BackupStore, RemovesBySelectionAndByIds) {
    BackupStore store;
    Fill(store, kThreeObjects);
    std::vector<std::uint64_t> removed;
    EXPECT_EQ(store.Remove(Where("Size", ">", std::uint64_t{150}), removed), 0);
    EXPECT_EQ(removed, (std::vector<std::uint64_t>{2, 3}));
    removed.clear();
    EXPECT_EQ(store.Remove(std::vector<std::uint64_t>{1, 7}, removed), oxa::sFalse);
    EXPECT_EQ(removed, (std::vector<std::uint64_t>{1}));
    EXPECT_TRUE(Ids(store, vul::QueryFilter()).empty());
}

TEST(BackupStore, RestoreWithoutASandboxTouchesNoFile) {
    BackupStore store;
    Fill(store, kThreeObjects);
    // The scripted answer; the object stays when the restore fails.
    EXPECT_EQ(store.Restore(2, oxa::types::string16_t(), ::geteuid()), oxa::errAlreadyExists);
    // Only ever to the object's own path.
    EXPECT_EQ(store.Restore(1, oxa::types::string16_t(u"/etc/passwd"), ::geteuid()), oxa::errAccessDenied);
    EXPECT_EQ(store.Restore(1, oxa::types::string16_t(u"/srv/a"), ::geteuid()), 0);
    EXPECT_EQ(store.Restore(1, oxa::types::string16_t(), ::geteuid()), oxa::errNotFound);
    EXPECT_EQ(Ids(store, vul::QueryFilter()), (std::vector<std::uint64_t>{2, 3}));
}

TEST(BackupStore, AddedObjectsReplaceEqualIdsAndKeepTheOrder) {
    BackupStore store;
    Fill(store, kThreeObjects);
    std::vector<std::uint64_t> added;
    std::string error;
    ASSERT_TRUE(store.AddObjects(ParseJson(R"([{"id": 0, "size": 1}, {"id": 2, "size": 9}])"), added, error)) << error;
    EXPECT_EQ(added, (std::vector<std::uint64_t>{0, 2}));
    vul::BackupItems items;
    store.Query(vul::QueryFilter(), items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].id, 0u);
    EXPECT_EQ(items[2].size, 9u);
    EXPECT_FALSE(store.AddObjects(ParseJson(R"([{"size": 1}])"), added, error));
}

TEST(RestoreBelow, WritesTheContentAtTheObjectsPathInsideTheFolder) {
    TempFolder root;
    ASSERT_FALSE(root.path().empty());
    ASSERT_EQ(::mkdir((root.path() + "/home").c_str(), 0700), 0);
    EXPECT_EQ(RestoreBelow(root.path(), "/home/a.txt", "content", ::geteuid()), 0);
    EXPECT_EQ(ReadFile(root.path() + "/home/a.txt"), "content");
    struct stat st;
    ASSERT_EQ(::stat((root.path() + "/home/a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(RestoreBelow, AnswersTheCodesOfThePage) {
    TempFolder root;
    ASSERT_FALSE(root.path().empty());
    ASSERT_EQ(::mkdir((root.path() + "/home").c_str(), 0700), 0);
    WriteFile(root.path() + "/home/there", "old");
    struct Case {
        const char* path;
        result_t code;
    } cases[] = {
        {"/home/there", oxa::errAlreadyExists},  {"/missing/x", oxa::errPathNotFound},
        {"/home/there/x", oxa::errPathNotFound}, {"relative", kRestoreNotAbsolutePath},
        {"", kRestoreNotAbsolutePath},           {"/home/../x", oxa::errInvalidPathName},
        {"/home/./x", oxa::errInvalidPathName},  {"/home//x", oxa::errInvalidPathName},
        {"/home/", oxa::errInvalidPathName},
    };
    for (const Case& c : cases) EXPECT_EQ(RestoreBelow(root.path(), c.path, "new", ::geteuid()), c.code) << c.path;
    EXPECT_EQ(RestoreBelow(root.path(), std::string("/home/a\0b", 9), "new", ::geteuid()), oxa::errInvalidPathName);
    EXPECT_EQ(ReadFile(root.path() + "/home/there"), "old");
}

TEST(RestoreBelow, FollowsNoLink) {
    TempFolder root, outside;
    ASSERT_FALSE(root.path().empty());
    ASSERT_FALSE(outside.path().empty());
    WriteFile(outside.path() + "/target", "untouched");
    ASSERT_EQ(::symlink(outside.path().c_str(), (root.path() + "/away").c_str()), 0);
    ASSERT_EQ(::symlink((outside.path() + "/target").c_str(), (root.path() + "/file").c_str()), 0);
    EXPECT_EQ(RestoreBelow(root.path(), "/away/new", "x", ::geteuid()), oxa::errAccessDenied);
    EXPECT_EQ(RestoreBelow(root.path(), "/file", "x", ::geteuid()), oxa::errAlreadyExists);
    EXPECT_EQ(ReadFile(outside.path() + "/target"), "untouched");
    EXPECT_NE(::access((outside.path() + "/new").c_str(), F_OK), 0);
}

}  // namespace
}  // namespace mivo::standin
