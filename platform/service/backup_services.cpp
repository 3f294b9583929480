/*
 * Answers one client's backup calls by asking the peer's role, passing the call to the shared
 * store and writing the arguments, result and outputs to the world's journal. Denied and failed
 * calls are journaled too, since the journal line follows the role check and the store call
 * whatever they gave. Events come last and are built from what the store really removed or
 * restored, so a denied call publishes none. The storage itself is shared by the sessions; a
 * session object keeps only references and its peer's identity.
 */
#include "platform/service/backup_services.h"

#include <ctime>
#include <string>

#include "platform/service/backup_store.h"
#include "platform/service/event_hub.h"
#include "platform/service/event_json.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/world.h"

namespace mivo::standin {

namespace {

Json::Value IdsJson(const std::vector<std::uint64_t>& ids) {
    Json::Value out(Json::arrayValue);
    for (std::uint64_t id : ids) out.append(Json::UInt64(id));
    return out;
}

}  // namespace

// World, store and hub are held by reference and must outlive this object; the peer's credentials
// are copied.
SessionBackupManager::SessionBackupManager(const SessionContext& session)
    : m_world(session.world), m_store(session.world.Backup()), m_hub(session.hub), m_peer(session.peer),
      m_groupRole(session.groupRole) {}

SessionBackupConfigurator::SessionBackupConfigurator(const SessionContext& session)
    : m_world(session.world), m_store(session.world.Backup()), m_peer(session.peer) {}

void PublishBackupEvents(EventHub& hub, vul::types::EventName::Type type, const std::vector<std::uint64_t>& ids) {
    for (std::uint64_t id : ids) {
        vul::Event event;
        event.type = type;
        event.date = static_cast<std::int64_t>(std::time(nullptr));
        // The braces make the variant hold an unsigned 64-bit number, the type the storage uses
        // for its ids.
        event.additionalData.push_back(
            vul::AdditionalField{vul::types::AdditionalName::ObjectId, oxa::types::variant_t(std::uint64_t{id})});
        hub.Emit(event);
    }
}

result_t SessionBackupManager::MayLook(Json::Value& args) const {
    std::uint32_t role = 0;
    const result_t result = PeerHoldsRole(m_world, m_peer, *m_groupRole, kLookingRoles, role);
    // The role is journaled when the lookup reached a verdict, granted or denied. After another
    // failure there is no role worth recording, so the argument is left out.
    if (result == oxa::sOk || result == oxa::errAccessDenied) args["role"] = role;
    return result;
}

result_t SessionBackupManager::MayChange(Json::Value& args) const {
    std::uint32_t role = 0;
    const result_t result = PeerHoldsRole(m_world, m_peer, *m_groupRole, kRoleAdmin | kRoleUser, role);
    if (result == oxa::sOk || result == oxa::errAccessDenied) args["role"] = role;
    return result;
}

result_t SessionBackupManager::Query(const vul::QueryFilter& filter, vul::BackupItems& items) {
    Json::Value args(Json::objectValue), outs(Json::objectValue);
    args["filter"] = QueryFilterToJson(filter);
    // The store appends to items, so whatever the caller had in it before is kept out of the
    // journaled count and ids.
    const std::size_t before = items.size();
    result_t result = MayLook(args);
    if (OXA_SUCCEEDED(result)) result = m_store.Query(filter, items);
    // The hold comes after the store was read: a held query answers with the storage as it was
    // before the wait, even if objects were added or removed meanwhile. Denied queries pass
    // through the hold as well.
    m_store.WaitIfHeld();
    // A big storage's listing is journaled by its count and its first ids.
    constexpr std::size_t kJournaledIds = 1000;
    std::vector<std::uint64_t> ids;
    for (std::size_t i = before; i < items.size() && ids.size() < kJournaledIds; ++i) ids.push_back(items[i].id);
    outs["count"] = Json::UInt64(items.size() - before);
    outs["ids"] = IdsJson(ids);
    m_world.Journal(m_peer, "IVultBackupManager.Query", args, result, outs);
    return result;
}

result_t SessionBackupManager::Remove(const vul::QueryFilter& filter) {
    Json::Value args(Json::objectValue), outs(Json::objectValue);
    args["filter"] = QueryFilterToJson(filter);
    std::vector<std::uint64_t> removed;
    result_t result = MayChange(args);
    // On a denial removed stays empty, so the journal shows no ids and the publishing loop below
    // has nothing to send.
    if (OXA_SUCCEEDED(result)) result = m_store.Remove(filter, removed);
    outs["removed"] = IdsJson(removed);
    m_world.Journal(m_peer, "IVultBackupManager.RemoveByFilter", args, result, outs);
    PublishBackupEvents(m_hub, vul::types::EventName::ObjectRemovedFromBackup, removed);
    return result;
}

result_t SessionBackupManager::Remove(const oxa::types::vector_t<std::uint64_t>& ids) {
    Json::Value args(Json::objectValue), outs(Json::objectValue);
    const std::vector<std::uint64_t> asked(ids.begin(), ids.end());
    args["ids"] = IdsJson(asked);
    std::vector<std::uint64_t> removed;
    result_t result = MayChange(args);
    // The store may remove some ids and miss others; the journal and the events then name those
    // found, while the result tells the client that not all were there.
    if (OXA_SUCCEEDED(result)) result = m_store.Remove(asked, removed);
    outs["removed"] = IdsJson(removed);
    m_world.Journal(m_peer, "IVultBackupManager.RemoveByIds", args, result, outs);
    PublishBackupEvents(m_hub, vul::types::EventName::ObjectRemovedFromBackup, removed);
    return result;
}

result_t SessionBackupManager::Restore(vul::BackupId id, const oxa::types::string16_t& path) {
    Json::Value args(Json::objectValue);
    args["id"] = Json::UInt64(id);
    args["path"] = Utf16ToUtf8(path);
    result_t result = MayChange(args);
    // The peer's uid goes along because the store accepts folders owned by the requester when it
    // writes the file to disk.
    if (OXA_SUCCEEDED(result)) result = m_store.Restore(id, path, m_peer.uid);
    m_world.Journal(m_peer, "IVultBackupManager.Restore", args, result);
    if (OXA_SUCCEEDED(result))
        PublishBackupEvents(m_hub, vul::types::EventName::ObjectRestoredFromBackup, std::vector<std::uint64_t>{id});
    return result;
}

result_t SessionBackupConfigurator::Reserved1() {
    m_world.Journal(m_peer, "IVulBackupConfigurator.Reserved1", Json::Value(Json::objectValue), oxa::errNotImplemented);
    return oxa::errNotImplemented;
}

result_t SessionBackupConfigurator::GetSettings(vul::settings::BackupSettings& settings) {
    // A copy taken under the store's lock, so the reply and the journal line describe the same
    // moment even if the settings change in between.
    settings = m_store.Settings();
    Json::Value outs(Json::objectValue);
    outs["period"] = settings.storagePeriod;
    outs["limitMb"] = settings.sizeLimit;
    outs["folder"] = Utf16ToUtf8(settings.folder);
    m_world.Journal(m_peer, "IVulBackupConfigurator.GetSettings", Json::Value(Json::objectValue), oxa::sOk, outs);
    return oxa::sOk;
}

}  // namespace mivo::standin
