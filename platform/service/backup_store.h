// The backup storage of the stand-in service: the stored objects, the storage settings and how a
// restore reaches the file system. Part of the world; its JSON form sits under "backup":
//   {"settings": {"period": 90, "limitMb": 100, "folder": "/var/opt/orvane/mivo/common/objects-backup/"},
//    "restoreRoot": "/tmp/sandbox",
//    "objects": [{"id": 1, "path": "/home/alice/eicar.com", "dangerLevel": 1, "detectName": "EICAR-Test-File",
//                 "dateAdded": 133444736000000000, "size": 68, "children": [2], "content": "X5O!...",
//                 "restoreAnswer": "0x80010105"}]}
// Object paths are data. Without "restoreRoot" a restore touches no file (it answers the object's
// "restoreAnswer", default 0); with one it writes the object's content to the object's own path
// inside that folder, walking it one folder at a time without following links, only through
// folders of the superuser, of the service's user or of the user who asked, and never creates a
// folder or replaces a file.
#pragma once

#include <json/value.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "oxa/result.h"
#include "platform/include/service/backup_manager.h"

namespace mivo::standin {

// The restore failures the storage page explains.
constexpr result_t kRestoreReadOnlyFileSystem = OXA_RESULT(0xA0000003u);
constexpr result_t kRestoreNotAbsolutePath = OXA_RESULT(0xA0000004u);

struct StoredObject {
    vul::BackupItemInfo item;
    std::vector<std::uint64_t> children;    // ids of the objects stored inside this one
    std::string content;                    // what a restore writes
    std::optional<result_t> restoreAnswer;  // without a restore root
};

struct BackupState {
    std::vector<StoredObject> objects;  // ascending ids
    vul::settings::BackupSettings settings;
    std::string restoreRoot;
};

class BackupStore {
public:
    BackupStore();

    // The JSON form above (null: an empty storage with the default settings).
    static bool Parse(const Json::Value& json, BackupState& state, std::string& error);
    void Replace(BackupState state);

    // 0x80000046 for a condition, logic or order that the storage does not know.
    result_t Query(const vul::QueryFilter& filter, vul::BackupItems& items) const;
    // The removed ids (ascending) in removed.
    result_t Remove(const vul::QueryFilter& filter, std::vector<std::uint64_t>& removed);
    // 0 when every id was stored, 1 when some were not (those that were are removed).
    result_t Remove(const std::vector<std::uint64_t>& ids, std::vector<std::uint64_t>& removed);
    // Restores to the object's own path for the user requester; a path given by the caller must be
    // that path (else 0x80000045). The object leaves the storage when the restore succeeds.
    result_t Restore(vul::BackupId id, const oxa::types::string16_t& path, std::uint32_t requester);
    vul::settings::BackupSettings Settings() const;

    // Control: adds (or replaces, by id) objects; their ids in added.
    bool AddObjects(const Json::Value& objects, std::vector<std::uint64_t>& added, std::string& error);
    // Control: what the storage does on its own as time passes (now: seconds since 1970). An object
    // whose removal date (date added plus the period; none with a period of 0) is less than a day
    // away is announced once in soon; one whose date has come is removed and listed in removed.
    void Sweep(std::int64_t now, std::vector<std::uint64_t>& soon, std::vector<std::uint64_t>& removed);

    // Control, for races: the next `count` listings are computed and then held back until Release
    // (or 10 s), so that events can reach the client before the answer does.
    void HoldQueries(int count);
    void ReleaseQueries();
    // Listings waiting now.
    int HeldQueries() const;
    // Called by the listing between computing its answer and giving it.
    void WaitIfHeld();
    bool SetSettings(const Json::Value& settings, std::string& error);
    Json::Value Describe() const;

private:
    mutable std::mutex m_mutex;
    BackupState m_state;
    std::vector<std::uint64_t> m_announcedSoon;

    mutable std::mutex m_holdMutex;
    std::condition_variable m_holdChanged;
    int m_toHold = 0;
    int m_holding = 0;
    std::uint64_t m_releases = 0;
};

// Writes content to path (absolute, UTF-8) below root without following links, for the user
// requester: 0x80010103 when a folder on the way is missing, 0x80010105 when a file is there
// already, 0xa0000003 on a read-only file system, 0xa0000004 for a relative path, 0x80010109 for
// "." or ".." or empty parts, 0x80000045 for a link on the way or a folder below root whose owner
// is neither the superuser, nor the service's user, nor requester.
result_t RestoreBelow(const std::string& root, const std::string& path, const std::string& content,
                      std::uint32_t requester);

}  // namespace mivo::standin
