// The application information of the stand-in service's world: what its IAppInfoProvider reports
// (protection state, last scan and update, databases state and date, pending installation,
// rollback availability, the protection components) and a scripted answer. JSON form (in the world
// file under "appInfo", and in the control command set-app-info, where only the parts given change):
//   {"oasEnabled": true, "lastMyCompScanTime": 1700000000, "lastUpdateTime": 133444736000000000,
//    "basesState": 1, "basesReleaseDate": 133444736000000000, "updateInstallState": 0,
//    "rollbackAvailable": false, "components": [{"enabled": true, "availability": 1}, ...],
//    "answer": "0x00000000"}
// Times of the last scan are seconds since 1970; dates of updates and databases 100-ns ticks since
// 1601 (UTC); each may also be a time from now ("now-2h", ParseTime). "components" lists up to
// twelve records in the service's order; "oasEnabled" is the first one's flag. Without a world
// file the service reports a protected host: file threat protection on, databases up to date, a
// full scan and an update done at the world's start.
// The record follows the tasks (FollowTask), as the product's own does: file threat protection is
// on while its task runs, a full scan that ran to its end is the last full scan, and an update
// that ran to its end leaves the databases up to date.
#pragma once

#include <mutex>
#include <string>

#include <json/value.h>

#include "gui/task_manager/task_info.h"
#include "oxa/result.h"
#include "vul_utils/app_info.h"

namespace mivo::standin {

class AppInfoWorld {
public:
    AppInfoWorld();

    // Replaces everything with the JSON form over the defaults (null: the defaults). False with a
    // reason; nothing changes then.
    bool Apply(const Json::Value& value, std::string& error);
    // Changes the parts present in the JSON form, keeps the others.
    bool Merge(const Json::Value& value, std::string& error);

    // A task's change as the record sees it: a task of type "OAS" switches file threat protection
    // on while it runs (starting, started or resuming) and off otherwise; a run that ended by
    // itself (runEnded: not stopped by anyone) of "Scan_My_Computer" sets the last full scan to now,
    // and of a task of type "Update" the databases to up to date, released and updated now.
    void FollowTask(const vul::core::TaskInfo& task, bool runEnded);

    // The record as the service reports it, and the scripted result (0 unless set).
    result_t Read(vul::AppInfo& info) const;

    Json::Value Describe() const;

    // The defaults of a world without "appInfo".
    static vul::AppInfo Defaults();

private:
    static bool Parse(const Json::Value& value, vul::AppInfo& info, result_t& answer, std::string& error);

    mutable std::mutex m_mutex;
    vul::AppInfo m_info;
    result_t m_answer = 0;
};

}  // namespace mivo::standin
