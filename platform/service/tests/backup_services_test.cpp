// The session's backup manager: the role decides who changes the storage, and every removal and
// restore is published as the product's backup event for the object.
#include "platform/service/backup_services.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "oxa/testing/test_object.h"
#include "platform/service/backup_control.h"
#include "platform/service/backup_store.h"
#include "platform/service/event_hub.h"
#include "platform/service/tests/service_harness.h"
#include "platform/service/world.h"

namespace mivo::standin {
namespace {

// Records each event as a pair of its type number and object id, in the order of arrival, so a
// test can compare the whole sequence at once.
class Receiver : public oxa::testing::TestObject<vul::IRemoteEventsReceiver> {
public:
    result_t OnMessageReceive(const vul::Event& event) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::uint64_t id = 0;
        oxa::types::variant_t value;
        // An event without an object id, or with one of another type than a 64-bit unsigned
        // number, is recorded with id 0. The objects in these tests have ids from 1 up, so such an
        // event cannot pass for a right one.
        if (OXA_SUCCEEDED(event.GetAdditionalData(vul::types::AdditionalName::ObjectId, value)) &&
            value.get_if<std::uint64_t>())
            id = *value.get_if<std::uint64_t>();
        events.push_back({static_cast<int>(event.type), id});
        return oxa::sOk;
    }
    result_t GetReceiverName(oxa::types::string16_t& name) const override {
        name = oxa::types::string16_t(u"test");
        return oxa::sOk;
    }
    // The tests read this without the lock right after a call, so they rely on the events having
    // been delivered by the time the call returns.
    std::vector<std::pair<int, std::uint64_t>> events;

private:
    std::mutex m_mutex;
};

// Gives each test a world without a file, three stored objects with the ids 1, 2 and 3, and a
// receiver subscribed to the hub.
class BackupServices : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_world.Load(error)) << error;
        Json::Value objects(Json::arrayValue);
        for (int id : {1, 2, 3}) {
            Json::Value object(Json::objectValue);
            object["id"] = id;
            object["path"] = "/srv/object" + std::to_string(id);
            objects.append(object);
        }
        // The objects go straight into the store before the receiver subscribes, so a test starts
        // with an empty event list.
        ASSERT_TRUE(m_world.Backup().AddObjects(objects, m_added, error)) << error;
        ASSERT_EQ(m_hub.Subscribe(&m_receiver, vul::EventFilter(), oxa::types::string16_t(u"test")), 0);
        m_peer.uid = 12345;
        m_peer.pid = 1;
    }
    // Members are destroyed in reverse order, the receiver before the hub, so the hub has to let
    // go of its subscribers first.
    void TearDown() override { m_hub.Clear(); }

    // Builds a manager for the peer set in SetUp. The tests that depend on a role set it before
    // they call this.
    oxa::objptr_t<SessionBackupManager> Manager() {
        oxa::objptr_t<SessionBackupManager> manager;
        manager.Attach(new SessionBackupManager(SessionContext{m_world, m_hub, m_peer}));
        return manager;
    }

    World m_world{"", ""};
    EventHub m_hub;
    Receiver m_receiver;
    oxa::remoting::PeerCredentials m_peer;
    std::vector<std::uint64_t> m_added;
};

TEST_F(BackupServices, AnAuditorIsRefusedAndNothingChanges) {
    m_world.SetRole(std::nullopt, 4u);
    auto manager = Manager();
    EXPECT_EQ(manager->Restore(1, oxa::types::string16_t()), oxa::errAccessDenied);
    EXPECT_EQ(manager->Remove(oxa::types::vector_t<std::uint64_t>{1, 2}), oxa::errAccessDenied);
    EXPECT_EQ(manager->Remove(vul::QueryFilter()), oxa::errAccessDenied);
    vul::BackupItems items;
    // Reading stays open to the auditor, and the three items show that none of the refused calls
    // took anything out.
    EXPECT_EQ(manager->Query(vul::QueryFilter(), items), 0);
    EXPECT_EQ(items.size(), 3u);
    EXPECT_TRUE(m_receiver.events.empty());
    const Json::Value journal = m_world.JournalEntries();
    // Three refusals and one query make four entries: refused calls are journalled too, with their
    // result and the role they were judged by.
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0]["call"].asString(), "IVultBackupManager.Restore");
    EXPECT_EQ(journal[0]["result"].asString(), "0x80000045");
    EXPECT_EQ(journal[0]["args"]["role"].asUInt(), 4u);
}

TEST_F(BackupServices, AUserRemovesAndRestoresAndTheEventsFollow) {
    m_world.SetRole(std::nullopt, 2u);
    auto manager = Manager();
    // Id 9 does not exist, which turns the result into sFalse, but 2 is removed all the same. The
    // storage goes from 1, 2, 3 to 1, 3.
    EXPECT_EQ(manager->Remove(oxa::types::vector_t<std::uint64_t>{2, 9}), oxa::sFalse);
    EXPECT_EQ(manager->Restore(3, oxa::types::string16_t()), 0);
    // The restore took object 3 out of the storage, so removing everything finds only object 1 and
    // publishes a single event. In the expected list 15 stands for a removal and 16 for a restore.
    EXPECT_EQ(manager->Remove(vul::QueryFilter()), 0);
    EXPECT_EQ(m_receiver.events, (std::vector<std::pair<int, std::uint64_t>>{{15, 2}, {16, 3}, {15, 1}}));
}

TEST_F(BackupServices, StoringThroughTheControlIsAnnounced) {
    Json::Value request(Json::objectValue);
    request["cmd"] = "backup-add";
    request["objects"] = Json::Value(Json::arrayValue);
    request["objects"][0]["id"] = 7;
    // The command is chosen by the name argument, not by the request's "cmd", which says
    // "backup-add" here. A name that is not a backup command gives no value, which differs from an
    // answer with "ok" false.
    EXPECT_FALSE(BackupControl(m_world, m_hub, "set-tasks", request).has_value());
    EXPECT_TRUE(BackupControl(m_world, m_hub, "backup-add", request)->get("ok", false).asBool());
    EXPECT_EQ(m_receiver.events, (std::vector<std::pair<int, std::uint64_t>>{{17, 7}}));
    // With "quiet" the object is stored and the answer is still ok, but no event follows: the list
    // keeps its one entry.
    request["quiet"] = true;
    request["objects"][0]["id"] = 8;
    EXPECT_TRUE(BackupControl(m_world, m_hub, "backup-add", request)->get("ok", false).asBool());
    EXPECT_EQ(m_receiver.events.size(), 1u);

    // A command that is known but has a bad value does give an answer, with a reason, and the size
    // limit stays at 0.
    Json::Value bad(Json::objectValue);
    bad["cmd"] = "backup-settings";
    bad["settings"]["limitMb"] = "lots";
    const Json::Value answer = BackupControl(m_world, m_hub, "backup-settings", bad).value();
    EXPECT_FALSE(answer["ok"].asBool());
    EXPECT_FALSE(answer["error"].asString().empty());
    EXPECT_EQ(m_world.Backup().Settings().sizeLimit, 0u);
}

TEST_F(BackupServices, TheConfiguratorGivesTheSettings) {
    std::string error;
    Json::Value settings(Json::objectValue);
    settings["period"] = 14;
    settings["limitMb"] = 300;
    ASSERT_TRUE(m_world.Backup().SetSettings(settings, error)) << error;
    oxa::objptr_t<SessionBackupConfigurator> configurator;
    // The configurator reads the same store that SetSettings changed, so 14 and 300 must arrive as
    // they were given, without conversion.
    configurator.Attach(new SessionBackupConfigurator(SessionContext{m_world, m_hub, m_peer}));
    vul::settings::BackupSettings read;
    EXPECT_EQ(configurator->GetSettings(read), 0);
    EXPECT_EQ(read.storagePeriod, 14u);
    EXPECT_EQ(read.sizeLimit, 300u);
    EXPECT_EQ(configurator->Reserved1(), oxa::errNotImplemented);
}

// The service restores with its own rights, so it goes only through folders of its own (or the
// superuser's) and of the user who asks: a folder that another user made below the destination
// could lead the service's write anywhere that user chooses. The asking user is a child process
// of another uid; the folders are given their owners by the test.
TEST(BackupRestore, GoesOnlyThroughFoldersOfTheServiceOrOfTheUserWhoAsks) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders to other users and to ask as one";
    constexpr uid_t kAsking = 54321;
    constexpr uid_t kOther = 54322;
    testing::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0711), 0) << "the asking user reaches the socket";
    const std::string root = dir.File("sandbox");
    struct Folder {
        const char* path;
        uid_t owner;
    };
    // The list names every folder of the tree, because chown changes only the last one of a path.
    // Parents come before their children, and the sandbox itself is created by the test and so
    // belongs to root.
    for (const Folder& folder :
         {Folder{"/service", 0}, Folder{"/mine", kAsking}, Folder{"/theirs", kOther}, Folder{"/theirs/mine", kAsking},
          Folder{"/mine/theirs", kOther}, Folder{"/service/mine", kAsking}}) {
        std::filesystem::create_directories(root + folder.path);
        ASSERT_EQ(::chown((root + folder.path).c_str(), folder.owner, folder.owner), 0) << folder.path;
    }
    std::filesystem::create_directory_symlink(root + "/mine", root + "/link");
    struct Case {
        const char* path;
        result_t code;
    };
    // The last path ends in "b" because the link leads to /mine, where the second case has already
    // restored "a": the existence check below follows the link and would find that file.
    const Case cases[] = {
        {"/service/a", oxa::sOk},
        {"/mine/a", oxa::sOk},
        {"/service/mine/a", oxa::sOk},
        {"/theirs/a", oxa::errAccessDenied},
        {"/theirs/mine/a", oxa::errAccessDenied},  // the other user's folder further up
        {"/mine/theirs/a", oxa::errAccessDenied},  // ... further down
        {"/link/b", oxa::errAccessDenied},         // a link, even to the user's own folder
    };
    Json::Value world(Json::objectValue);
    // The administrator role keeps the role check out of the way, so a refusal can come only from
    // the folders on the path.
    world["role"] = 1;
    world["backup"]["restoreRoot"] = root;
    Json::UInt64 id = 0;
    for (const Case& c : cases) {
        Json::Value object(Json::objectValue);
        // Ids run from 1 in the order of the cases; the loop that restores counts the same way to
        // find its object.
        object["id"] = ++id;
        object["path"] = c.path;
        object["content"] = "restored";
        world["backup"]["objects"].append(object);
    }
    testing::WriteFile(dir.File("world.json"), world.toStyledString());
    testing::ServiceProcess service(dir, {"--world", dir.File("world.json")});

    id = 0;
    for (const Case& c : cases) {
        ++id;
        // The child sends its result code through this pipe, since an exit status has room for
        // only 8 bits.
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            // The group has to change first: once the uid is no longer root's, the process may not
            // change its group. Exit code 3 tells this failure from 4, a result that could not be
            // written.
            if (::setgid(kAsking) != 0 || ::setuid(kAsking) != 0) ::_exit(3);
            // Kept when the connection or the interface fails; no case expects this code, so such
            // a failure cannot pass for a refusal.
            result_t result = oxa::errUnexpected;
            {
                // The inner block closes the client before _exit, which runs no destructors.
                testing::Client client(service.Socket());
                oxa::objptr_t<vul::IVultBackupManager> backup;
                if (OXA_SUCCEEDED(client.connectResult) &&
                    OXA_SUCCEEDED(oxa::GetInterfaceFrom(client.locator.get(), backup)))
                    result = backup->Restore(id, oxa::types::string16_t());
            }
            const bool written = ::write(pipe[1], &result, sizeof result) == sizeof result;
            ::_exit(written ? 0 : 4);
        }
        ::close(pipe[1]);
        result_t result = oxa::errUnexpected;
        // The parent has closed its own write end by now, so a child that dies without writing
        // ends this read instead of blocking it.
        const bool read = ::read(pipe[0], &result, sizeof result) == sizeof result;
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(read && WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.path << ": " << status;
        EXPECT_EQ(result, c.code) << c.path;
        // The code alone is not enough: a refused restore must not have left a file either.
        EXPECT_EQ(std::filesystem::exists(root + c.path), c.code == oxa::sOk) << c.path;
    }
    const Json::Value journal = service.Control("journal")["journal"];
    std::size_t restores = 0;
    for (const Json::Value& entry : journal) {
        if (entry["call"].asString() != "IVultBackupManager.Restore") continue;
        // The caller is known by the child's uid, not by that of the test, which runs as root.
        EXPECT_EQ(entry["uid"].asUInt(), kAsking);
        ++restores;
    }
    // One entry for each case, the refused ones included.
    EXPECT_EQ(restores, std::size(cases));
}

}  // namespace
}  // namespace mivo::standin
