// The control commands of the stand-in's backup storage (JSON, as the control channel takes them):
//   {"cmd":"backup-set","backup":{...}}          the whole storage, in the world file's "backup" form
//   {"cmd":"backup-add","objects":[...]}         stores objects (replacing equal ids); each is
//                                                announced as event 17 unless "quiet" is true
//   {"cmd":"backup-settings","settings":{...}}   changes the named settings (period, limitMb, folder)
//   {"cmd":"backup-status"}                      the storage as JSON
#pragma once

#include <optional>
#include <string>

#include <json/value.h>

namespace mivo::standin {

class EventHub;
class World;

// The answer of a backup command (any "backup-..." one, unknown ones refused); nothing when cmd is
// not one.
std::optional<Json::Value> BackupControl(World& world, EventHub& hub, const std::string& cmd,
                                         const Json::Value& request);

}  // namespace mivo::standin
