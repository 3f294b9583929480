/*
 * Keeps the backup storage in memory: it parses the JSON form into a state, selects objects by
 * filter, removes, restores and expires them, and can hold queries back. Objects stay sorted by id
 * with no id twice, which InsertById ensures and the ordering in Select relies on. One mutex
 * guards the state and the list of announced expiries; a second one guards the query hold, so a
 * waiting query does not block the storage. Parsers fill a local copy and hand it over at the end,
 * so a bad input changes nothing.
 */
#include "platform/service/backup_store.h"
#include "platform/service/json_values.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "oxa/text.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/event_json.h"
#include "vul_common/product_paths.h"

namespace mivo::standin {

namespace {

constexpr std::uint32_t kDefaultPeriod = 90;

bool ReadU64(const Json::Value& value, std::uint64_t& out) {
    if (!value.isUInt64()) return false;
    out = value.asUInt64();
    return true;
}

// Only the members present overwrite the settings passed in, so the same function serves defaults
// and later changes. The work is done on a copy: a good "period" next to a bad "folder" changes
// neither.
bool ParseSettings(const Json::Value& json, vul::settings::BackupSettings& settings, std::string& error) {
    if (!json.isObject()) {
        error = "the backup \"settings\" must be an object";
        return false;
    }
    vul::settings::BackupSettings parsed = settings;
    if (json.isMember("period")) {
        // The comma expression stores the reason and yields false, so that one return does both;
        // the same form is used throughout this file.
        if (!json["period"].isUInt()) return error = "the backup \"period\" must be a number of days", false;
        parsed.storagePeriod = json["period"].asUInt();
    }
    if (json.isMember("limitMb")) {
        if (!json["limitMb"].isUInt()) return error = "the backup \"limitMb\" must be a number of MB", false;
        parsed.sizeLimit = json["limitMb"].asUInt();
    }
    if (json.isMember("folder")) {
        if (!json["folder"].isString()) return error = "the backup \"folder\" must be text", false;
        parsed.folder = Utf8ToUtf16(json["folder"].asString());
    }
    settings = parsed;
    return true;
}

bool ParseObject(const Json::Value& json, StoredObject& object, std::string& error) {
    // The id is the one required member, read first so that later messages can name the object.
    // Other members that are absent keep the record's initial values.
    if (!json.isObject() || !ReadU64(json["id"], object.item.id)) {
        error = "a stored object needs an \"id\" (an unsigned number)";
        return false;
    }
    const std::string which = "stored object " + std::to_string(object.item.id);
    if (json.isMember("path")) {
        if (!json["path"].isString()) return error = which + ": \"path\" must be text", false;
        // UTF-8 in the world file, UTF-16 in the record: the locale plays no part.
        object.item.path = Utf8ToUtf16(json["path"].asString());
    }
    if (json.isMember("dangerLevel")) {
        if (!json["dangerLevel"].isInt()) return error = which + ": \"dangerLevel\" must be a number", false;
        object.item.dangerLevel = static_cast<vul::types::DangerLevel::Type>(json["dangerLevel"].asInt());
    }
    if (json.isMember("detectName")) {
        if (!json["detectName"].isString()) return error = which + ": \"detectName\" must be text", false;
        object.item.detectName = oxa::types::string8_t(json["detectName"].asString());
    }
    if (json.isMember("dateAdded")) {
        // Takes a time relative to now as well as plain ticks, so a world can hold an object that
        // is, say, close to its expiry whenever it is loaded.
        if (!ParseTime(json["dateAdded"], TimeBase::Ticks1601, object.item.dateAdded))
            return error = which + ": \"dateAdded\" must be ticks since 1601 or a time from now", false;
    }
    if (json.isMember("size") && !ReadU64(json["size"], object.item.size))
        return error = which + ": \"size\" must be an unsigned number", false;
    if (json.isMember("children")) {
        if (!json["children"].isArray()) return error = which + ": \"children\" must list ids", false;
        for (const Json::Value& child : json["children"]) {
            std::uint64_t id = 0;
            if (!ReadU64(child, id)) return error = which + ": \"children\" must list ids", false;
            object.children.push_back(id);
        }
    }
    if (json.isMember("content")) {
        if (!json["content"].isString()) return error = which + ": \"content\" must be text", false;
        object.content = json["content"].asString();
    }
    if (json.isMember("restoreAnswer")) {
        result_t code = 0;
        if (!ParseResultCode(json["restoreAnswer"], code))
            return error = which + ": \"restoreAnswer\" must be a result code", false;
        object.restoreAnswer = code;
    }
    return true;
}

// Keeps the list sorted and free of double ids. With ids 1, 3, 5 stored, a new 4 lands before 5,
// while another 3 takes the place of the old one, content and children included.
void InsertById(std::vector<StoredObject>& objects, StoredObject object) {
    auto at = std::lower_bound(objects.begin(), objects.end(), object.item.id,
                               [](const StoredObject& o, std::uint64_t id) { return o.item.id < id; });
    if (at != objects.end() && at->item.id == object.item.id)
        *at = std::move(object);
    else
        objects.insert(at, std::move(object));
}

// --- the query: a whitelist of fields, relations and orders ---

enum class Relation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains };

bool ParseRelation(const oxa::types::string16_t& text, Relation& relation) {
    static const struct {
        const char16_t* text;
        Relation relation;
    } known[] = {{u"==", Relation::Equal},         {u"!=", Relation::NotEqual}, {u"<", Relation::Less},
                 {u"<=", Relation::LessOrEqual},   {u">", Relation::Greater},   {u">=", Relation::GreaterOrEqual},
                 {u"contains", Relation::Contains}};
    // The text must match exactly: "=" or "Contains" is refused, not read as a near match.
    for (const auto& entry : known)
        if (text == entry.text) {
            relation = entry.relation;
            return true;
        }
    return false;
}

// A number of any integer kind, widened.
bool NumberOf(const oxa::types::variant_t& value, __int128& number) {
    // Each integer kind is asked for in turn because the filter's sender chooses it. 128 bits hold
    // both the signed and the unsigned 64-bit range, so no value changes on the way.
    if (const auto* v = value.get_if<std::int32_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::int64_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::uint32_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::uint64_t>()) return number = *v, true;
    return false;
}

// Works on widened numbers: -1 compares as less than the largest unsigned 64-bit id, which a plain
// mix of signed and unsigned 64-bit operands would get wrong. Contains has no meaning for two
// numbers; Test refuses it before coming here.
bool Compare(__int128 a, Relation relation, __int128 b) {
    switch (relation) {
        case Relation::Equal:
            return a == b;
        case Relation::NotEqual:
            return a != b;
        case Relation::Less:
            return a < b;
        case Relation::LessOrEqual:
            return a <= b;
        case Relation::Greater:
            return a > b;
        case Relation::GreaterOrEqual:
            return a >= b;
        case Relation::Contains:
            return false;
    }
    return false;
}

// One condition on one object; false in valid when the condition is not one the storage knows.
bool Test(const vul::QueryCondition& condition, const StoredObject& object, bool& valid) {
    valid = true;
    Relation relation;
    // The assignment inside the return sets the flag and gives false at once. Callers must look at
    // valid first, since false alone also means that the object does not match.
    if (!ParseRelation(condition.relation, relation)) return valid = false;
    __int128 number = 0;
    const bool numeric = NumberOf(condition.value, number);
    const vul::BackupItemInfo& item = object.item;
    if (condition.fieldName == u"ChildrenList") {
        if (relation != Relation::Contains || !numeric) return valid = false;
        // The wanted number stays 128 bits wide in the comparison, so a negative one matches no
        // child instead of wrapping round to a large id.
        return std::find(object.children.begin(), object.children.end(), number) != object.children.end();
    }
    __int128 field = 0;
    if (condition.fieldName == u"ObjectId")
        field = item.id;
    else if (condition.fieldName == u"DangerLevel")
        field = static_cast<std::int32_t>(item.dangerLevel);
    else if (condition.fieldName == u"Size")
        field = item.size;
    else if (condition.fieldName == u"DateAdded")
        field = item.dateAdded;
    else if (condition.fieldName == u"Path") {
        // A path takes text only and knows three relations; ordering such as "<" is refused.
        // Contains is a plain, case-sensitive search, so "/tmp" also finds "/var/tmp/x", and empty
        // text is found in every path.
        const auto* text = condition.value.get_if<oxa::types::string16_t>();
        if (!text) return valid = false;
        const std::u16string path(item.path.data(), item.path.size()), wanted(text->data(), text->size());
        if (relation == Relation::Equal) return path == wanted;
        if (relation == Relation::NotEqual) return path != wanted;
        if (relation == Relation::Contains) return path.find(wanted) != std::u16string::npos;
        return valid = false;
    } else {
        return valid = false;
    }
    // The fields that reach this line are numeric ones, so a text value or Contains makes the
    // condition invalid.
    if (!numeric || relation == Relation::Contains) return valid = false;
    return Compare(field, relation, number);
}

// 0 with the matching objects' positions, or 0x80000046.
result_t Select(const std::vector<StoredObject>& objects, const vul::QueryFilter& filter,
                std::vector<std::size_t>& positions) {
    // Starts at the second condition: the first has nothing before it to be joined to, so its
    // logic is ignored. Checking here, ahead of the objects, refuses an unknown word even when the
    // storage is empty.
    for (std::size_t i = 1; i < filter.conditions.size(); ++i)
        if (filter.conditions[i].logic != u"AND" && filter.conditions[i].logic != u"OR") return oxa::errInvalidArgument;
    bool descending = false;
    if (!filter.orderBy.empty()) {
        if (filter.orderBy == u"ObjectId DESC")
            descending = true;
        else if (filter.orderBy != u"ObjectId ASC" && filter.orderBy != u"ObjectId")
            return oxa::errInvalidArgument;
    }
    std::vector<std::size_t> matched;
    for (std::size_t at = 0; at < objects.size(); ++at) {
        bool selected = true;
        for (std::size_t i = 0; i < filter.conditions.size(); ++i) {
            bool valid = true;
            const bool test = Test(filter.conditions[i], objects[at], valid);
            if (!valid) return oxa::errInvalidArgument;
            // Conditions are joined strictly from left to right, without AND binding tighter. For
            // A OR B AND C with A true and B and C false, the result is (A OR B) AND C, so false.
            // Each condition is tested even when the outcome is already settled, so that an
            // invalid one is still noticed. Without conditions selected stays true and every
            // object matches.
            selected = i == 0 ? test : filter.conditions[i].logic == u"AND" ? selected && test : selected || test;
        }
        if (selected) matched.push_back(at);
    }
    // The matches are in ascending id order because the storage is, so reversing gives the
    // descending order. It must happen before paging: of ids 1 to 5 descending, offset 1 and limit
    // 2 give 4 and 3.
    if (descending) std::reverse(matched.begin(), matched.end());
    positions.clear();
    // An offset past the last match gives an empty list and still succeeds; a limit of 0 selects
    // nothing.
    for (std::size_t i = filter.offset; i < matched.size() && positions.size() < filter.limit; ++i)
        positions.push_back(matched[i]);
    return oxa::sOk;
}

}  // namespace

BackupStore::BackupStore() {
    std::string ignored;
    // Null JSON takes the branch of Parse that cannot fail, so the reason is of no interest.
    Parse(Json::Value(), m_state, ignored);
}

bool BackupStore::Parse(const Json::Value& json, BackupState& state, std::string& error) {
    BackupState parsed;
    parsed.settings.storagePeriod = kDefaultPeriod;
    parsed.settings.folder =
        oxa::text::WidenBytes((std::string(vul::paths::kCommonDataFolder) + vul::settings::kBackupFolderName).c_str());
    if (json.isNull()) {
        state = std::move(parsed);
        return true;
    }
    if (!json.isObject()) return error = "\"backup\" must be an object", false;
    // The defaults are already in place, so a "settings" object that names only the period keeps
    // the default folder.
    if (json.isMember("settings") && !ParseSettings(json["settings"], parsed.settings, error)) return false;
    if (json.isMember("restoreRoot")) {
        // An empty text is refused because an empty restoreRoot is how the state says that
        // restores write nothing to disk.
        if (!json["restoreRoot"].isString() || json["restoreRoot"].asString().empty())
            return error = "the backup \"restoreRoot\" must be a folder", false;
        parsed.restoreRoot = json["restoreRoot"].asString();
    }
    if (json.isMember("objects")) {
        if (!json["objects"].isArray()) return error = "the backup \"objects\" must be a list", false;
        for (const Json::Value& entry : json["objects"]) {
            StoredObject object;
            if (!ParseObject(entry, object, error)) return false;
            // If the list names an id twice, the later entry wins.
            InsertById(parsed.objects, std::move(object));
        }
    }
    state = std::move(parsed);
    return true;
}

void BackupStore::Replace(BackupState state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = std::move(state);
    // Ids in the new storage may equal old ones; without clearing, their coming expiry would not
    // be announced.
    m_announcedSoon.clear();
}

result_t BackupStore::Query(const vul::QueryFilter& filter, vul::BackupItems& items) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::size_t> positions;
    const result_t result = Select(m_state.objects, filter, positions);
    if (OXA_FAILED(result)) return result;
    // Appends, without clearing the caller's list, and copies the records alone: children and
    // content stay in the storage.
    for (std::size_t at : positions) items.push_back(m_state.objects[at].item);
    return oxa::sOk;
}

result_t BackupStore::Remove(const vul::QueryFilter& filter, std::vector<std::uint64_t>& removed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::size_t> positions;
    const result_t result = Select(m_state.objects, filter, positions);
    if (OXA_FAILED(result)) return result;
    // Select may have returned descending positions. They are sorted and then erased from the
    // back, because an erase shifts everything behind it: of positions 1 and 3, removing 3 first
    // leaves 1 pointing at the right object. Inserting at the front makes removed ascend by id.
    // The filter's offset and limit apply here too, so a removal can cover just one page of the
    // matches.
    std::sort(positions.begin(), positions.end());
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        removed.insert(removed.begin(), m_state.objects[*it].item.id);
        m_state.objects.erase(m_state.objects.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    return oxa::sOk;
}

result_t BackupStore::Remove(const std::vector<std::uint64_t>& ids, std::vector<std::uint64_t>& removed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    bool allFound = true;
    for (std::uint64_t id : ids) {
        auto it = std::find_if(m_state.objects.begin(), m_state.objects.end(),
                               [id](const StoredObject& o) { return o.item.id == id; });
        if (it == m_state.objects.end()) {
            // A missing id does not stop the others from being removed; it only turns the result
            // into sFalse. An id listed twice counts as missing the second time. The removed ids
            // keep the order in which they were asked for.
            allFound = false;
            continue;
        }
        removed.push_back(id);
        m_state.objects.erase(it);
    }
    return allFound ? oxa::sOk : oxa::sFalse;
}

// Puts an object back and takes it out of the storage if that succeeded. The lock is held through
// the disk write, so the object cannot be removed or replaced in the middle, and other calls on
// the storage wait that long. An empty path stands for the object's own.
result_t BackupStore::Restore(vul::BackupId id, const oxa::types::string16_t& path, std::uint32_t requester) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find_if(m_state.objects.begin(), m_state.objects.end(),
                           [id](const StoredObject& o) { return o.item.id == id; });
    if (it == m_state.objects.end()) return oxa::errNotFound;
    // Only ever back to where the object came from.
    if (!path.empty() && path != it->item.path) return oxa::errAccessDenied;
    const oxa::types::string16_t& own = it->item.path;
    if (own.empty() || own[0] != u'/') return kRestoreNotAbsolutePath;
    result_t result = oxa::sOk;
    // With a restoreRoot the file is really written and the object's scripted answer is ignored.
    // Without one nothing touches the disk: the scripted answer is the result, or success if there
    // is none.
    if (!m_state.restoreRoot.empty())
        result = RestoreBelow(m_state.restoreRoot, oxa::text::Utf16ToUtf8(own), it->content, requester);
    else if (it->restoreAnswer)
        result = *it->restoreAnswer;
    // A failed restore keeps the object, so the client can try again. The reference to its path is
    // not used after this erase.
    if (OXA_SUCCEEDED(result)) m_state.objects.erase(it);
    return result;
}

// Sorts the objects into expired ones, which leave the storage, and ones with less than a day
// left, whose ids are reported once. The caller supplies the time and publishes the events.
void BackupStore::Sweep(std::int64_t now, std::vector<std::uint64_t>& soon, std::vector<std::uint64_t>& removed) {
    constexpr std::int64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kDay = 86400;
    constexpr std::int64_t kSeconds1601To1970 = 11644473600;
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::int64_t period = m_state.settings.storagePeriod;
    // A period of 0 turns expiry off: nothing is removed or announced.
    if (period == 0) return;
    for (auto it = m_state.objects.begin(); it != m_state.objects.end();) {
        // Ticks become seconds since 1970, then the period is added. An object dated
        // 133444736000000000 was added at second 1700000000; with 90 days (7776000 seconds) it
        // expires at 1707776000. A sweep at 1707700000 finds 76000 seconds left, under a day, and
        // reports it as soon; one at 1707776000 removes it.
        const std::int64_t removal = it->item.dateAdded / kTicksPerSecond - kSeconds1601To1970 + period * kDay;
        const std::uint64_t id = it->item.id;
        if (removal <= now) {
            removed.push_back(id);
            // Forgetting the id lets a later object stored under the same number be announced in
            // its turn.
            m_announcedSoon.erase(std::remove(m_announcedSoon.begin(), m_announcedSoon.end(), id),
                                  m_announcedSoon.end());
            it = m_state.objects.erase(it);
            continue;
        }
        // The list of announced ids keeps repeated sweeps during the last day from reporting the
        // object again.
        if (removal - now < kDay &&
            std::find(m_announcedSoon.begin(), m_announcedSoon.end(), id) == m_announcedSoon.end()) {
            soon.push_back(id);
            m_announcedSoon.push_back(id);
        }
        ++it;
    }
}

void BackupStore::HoldQueries(int count) {
    std::lock_guard<std::mutex> lock(m_holdMutex);
    // Replaces the number of queries still to be held rather than adding to it; a negative count
    // becomes 0.
    m_toHold = std::max(0, count);
}

void BackupStore::ReleaseQueries() {
    {
        std::lock_guard<std::mutex> lock(m_holdMutex);
        m_toHold = 0;
        // Waiting queries watch this counter, not m_toHold. A new hold set right after the release
        // therefore cannot catch them again before they have woken up.
        ++m_releases;
    }
    m_holdChanged.notify_all();
}

int BackupStore::HeldQueries() const {
    std::lock_guard<std::mutex> lock(m_holdMutex);
    // Counts the queries waiting at this moment, not the ones still to be held.
    return m_holding;
}

void BackupStore::WaitIfHeld() {
    std::unique_lock<std::mutex> lock(m_holdMutex);
    // Each held query uses up one of the count, so with a count of 2 the third query passes
    // straight through.
    if (m_toHold == 0) return;
    --m_toHold;
    ++m_holding;
    const std::uint64_t release = m_releases;
    // The wait gives up the hold mutex, so a release or a status request can get in. The predicate
    // sorts out spurious wake-ups, and after ten seconds the query goes on even without a release.
    m_holdChanged.wait_for(lock, std::chrono::seconds(10), [&] { return m_releases != release; });
    --m_holding;
}

vul::settings::BackupSettings BackupStore::Settings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.settings;
}

bool BackupStore::AddObjects(const Json::Value& objects, std::vector<std::uint64_t>& added, std::string& error) {
    if (!objects.isArray()) return error = "\"objects\" must be a list", false;
    std::vector<StoredObject> parsed;
    // All entries are parsed before the lock is taken and the first one is stored, so one bad
    // object refuses the whole list and the storage is not blocked during parsing.
    for (const Json::Value& entry : objects) {
        StoredObject object;
        if (!ParseObject(entry, object, error)) return false;
        parsed.push_back(std::move(object));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (StoredObject& object : parsed) {
        // The id is noted before the object is moved away. An id that occurs twice in the list is
        // reported twice, though one object remains.
        added.push_back(object.item.id);
        InsertById(m_state.objects, std::move(object));
    }
    return true;
}

bool BackupStore::SetSettings(const Json::Value& settings, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Writes straight into the live state, which is sound because ParseSettings assigns only after
    // every member has passed.
    return ParseSettings(settings, m_state.settings, error);
}

// Gives the storage in the form Parse reads, without the objects' content and scripted restore
// answers. Feeding the result back through Parse therefore loses those two.
Json::Value BackupStore::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    Json::Value settings(Json::objectValue);
    settings["period"] = m_state.settings.storagePeriod;
    settings["limitMb"] = m_state.settings.sizeLimit;
    settings["folder"] = oxa::text::Utf16ToUtf8(m_state.settings.folder);
    out["settings"] = settings;
    if (!m_state.restoreRoot.empty()) out["restoreRoot"] = m_state.restoreRoot;
    Json::Value objects(Json::arrayValue);
    for (const StoredObject& object : m_state.objects) {
        Json::Value entry(Json::objectValue);
        entry["id"] = Json::UInt64(object.item.id);
        entry["path"] = oxa::text::Utf16ToUtf8(object.item.path);
        entry["dangerLevel"] = static_cast<int>(object.item.dangerLevel);
        entry["detectName"] = object.item.detectName.std_string();
        entry["dateAdded"] = Json::Int64(object.item.dateAdded);
        entry["size"] = Json::UInt64(object.item.size);
        Json::Value children(Json::arrayValue);
        for (std::uint64_t child : object.children) children.append(Json::UInt64(child));
        entry["children"] = children;
        objects.append(entry);
    }
    out["objects"] = objects;
    return out;
}

// Creates the file at an absolute path taken as lying below root, walking down one folder at a
// time from an open handle. Missing folders are not created, and links below root are not
// followed.
result_t RestoreBelow(const std::string& root, const std::string& path, const std::string& content,
                      std::uint32_t requester) {
    if (path.empty() || path[0] != '/') return kRestoreNotAbsolutePath;
    // The system calls take C strings and would stop at the zero byte, opening a different name
    // from the one given.
    if (path.find('\0') != std::string::npos) return oxa::errInvalidPathName;
    std::vector<std::string> parts;
    // Splits at the slashes: "/a/b" gives "a" and "b". The loop also runs when start equals the
    // size, so "/a/" ends in an empty part and "/" consists of one; both are refused below. At
    // least one part always results, which parts.back() needs.
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string& part : parts)
        if (part.empty() || part == "." || part == "..") return oxa::errInvalidPathName;

    oxa::remoting::UniqueFd folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return oxa::errPathNotFound;
    // Stops before the last part, which is the file's name and not a folder to enter.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        oxa::remoting::UniqueFd next(
            ::openat(folder.Get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            // Saved at once, because the fstatat below may overwrite errno.
            const int error = errno;
            // A link on the way leads somewhere else: not where the object came from.
            struct stat st;
            if (::fstatat(folder.Get(), parts[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
                return oxa::errAccessDenied;
            if (error == ENOENT || error == ENOTDIR) return oxa::errPathNotFound;
            return oxa::remoting::ResultFromErrno(error);
        }
        // The service writes with its own rights: never into a folder that somebody else made,
        // who could have put it there to have the service write where they themselves may not.
        // The folder opened is the one checked, so nothing can be swapped in between.
        struct stat st;
        if (::fstat(next.Get(), &st) != 0) return oxa::remoting::ResultFromErrno(errno);
        if (st.st_uid != 0 && st.st_uid != ::geteuid() && st.st_uid != requester) return oxa::errAccessDenied;
        folder = std::move(next);
    }
    // O_EXCL makes creation fail if the name exists in whatever form, a link included, so a
    // restore never overwrites anything. Mode 0600 leaves the new file to the service's own user.
    oxa::remoting::UniqueFd file(
        ::openat(folder.Get(), parts.back().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
        if (errno == EEXIST || errno == ELOOP) return oxa::errAlreadyExists;
        if (errno == EROFS) return kRestoreReadOnlyFileSystem;
        if (errno == ENOENT || errno == ENOTDIR) return oxa::errPathNotFound;
        return oxa::remoting::ResultFromErrno(errno);
    }
    std::size_t written = 0;
    while (written < content.size()) {
        // A write may take fewer bytes than offered, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated. Empty content skips the loop and leaves an empty
        // file.
        const ssize_t n = ::write(file.Get(), content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return oxa::remoting::ResultFromErrno(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    return oxa::sOk;
}

}  // namespace mivo::standin
