/*
 * Moves settings between JSON text and the two forms the program works with, the change list and
 * the settings structure. On the way in, the whole document is parsed before ChangeListFromJson
 * walks it, so a syntax error appends nothing, while a member that fails during the walk leaves
 * the earlier entries in place. On the way out, the structure is serialized to JSON text in
 * memory, parsed again, rewritten as a tree by ConvertValueTexts and RemoveHiddenMembers, and
 * printed. The reader turns standard exceptions into a result code; the writer lets its failures
 * out as exceptions.
 */
#include "vul_common/settings_tools_json.h"

#include <istream>
#include <string>
#include <system_error>
#include <vector>

#include <boost/format.hpp>

#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_common/file_input_buffer.h"
#include "vul_common/memory_io.h"
#include "vul_common/settings_tools.h"
#include "vul_common/storage_filter.h"
#include "vul_common/storage_interfaces.h"

namespace vul::tools::json {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr const char* kSource = "vul_common/settings_tools_json";

void Check(result_t r, int line) {
    if (OXA_FAILED(r))
        throw oxa::CheckResultFailedException(kSource, line, r);
}

// An empty text is not a number, so a member with an empty name keeps that name and never reaches
// std::stoi. A sign is no digit either: "-1" stays a plain name.
bool IsDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Array elements have no member name, so their index stands in for it. ["x"] and {"0": "x"}
// therefore give the same setting name.
std::string KeyText(const Json::Value& container, const Json::Value::const_iterator& it) {
    return container.isArray() ? std::to_string(it.index()) : it.name();
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

result_t LoadChangeListJson(oxa::IServiceLocator* locator, const vul::NativePath& path,
                            vul::settings::SettingsChangeList& list) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "result_t vul::tools::json::LoadChangeListJson(oxa::IServiceLocator*, const "
                           "vul::NativePath&, vul::settings::SettingsChangeList&)");
    // Set before the file is opened, so the mark is there even when the load fails. UpdateSettings
    // drops the children of the current tree for a list marked this way.
    list.fromSettingsText = true;
    try {
        // Any path length; a failed read must not pass for a document that ends early.
        FileInputBuffer buffer(path.c_str());
        std::istream file(&buffer);
        Json::Reader reader;
        Json::Value root;
        const bool parsed = buffer.IsOpen() && reader.parse(file, root, true);
        // Tested before the parse result, so that a read error is traced with its own cause and
        // not as invalid JSON. The handler below turns the exception into the same result code.
        if (buffer.IsOpen() && buffer.Error() != 0)
            throw std::system_error(buffer.Error(), std::generic_category(), "cannot read the file");
        if (!parsed) {
            OXA_TRACE_ERROR(tracer, "Invalid json file " << path);
            return oxa::errUnspecified;
        }
        ChangeListFromJson(root, ComponentTable(), list, 0);
        return oxa::sOk;
    } catch (const std::exception& e) {
        OXA_TRACE_ERROR(tracer, "Cannot read settings from file " << path << ": " << e.what());
        return oxa::errUnspecified;
    }
}

// The table is taken by value, so what a deeper call enters does not reach its caller. For {"A":
// {"B": [5]}} the calls enter "A" at depth 0 and "B" at depth 1; the leaf at depth 2 has key "0"
// and becomes the entry "A.B.item_0000" with text "5".
void ChangeListFromJson(const Json::Value& value, ComponentTable table, vul::settings::SettingsChangeList& list,
                        std::int32_t depth) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string key = KeyText(value, it);
        // Pads to four digits but does not cut longer numbers: "7" gives "item_0007", "12345"
        // gives "item_12345".
        const std::string component =
            IsDigits(key) ? "item_" + (boost::format("%04d") % std::stoi(key)).str() : key;
        const Json::Value& member = *it;
        // A scalar has size 0, and so has an empty object or array. The empty ones go on as
        // leaves, and asString below throws for them.
        if (member.size() > 0) {
            table[depth] = component;
            ChangeListFromJson(member, table, list, depth + 1);
            continue;
        }
        // Only leaves are tested here: a "nodisplay_" object that has members was already walked
        // above.
        if (member.isNull() || StartsWith(key, "nodisplay_"))
            continue;
        std::string name;
        // A level missing from the table counts as an empty component, so a first call with depth
        // 1 and an empty table would give ".Name".
        for (std::int32_t level = 0; level < depth; ++level) {
            const auto found = table.find(level);
            name += (found == table.end() ? std::string() : found->second) + ".";
        }
        name += component;
        const std::string text = member.asString();
        list.entries.push_back(
            vul::settings::SettingsChangeList::Entry(oxa::types::string8_t(name), oxa::types::string8_t(text)));
    }
}

void ConvertValueTexts(Json::Value& value) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        Json::Value& member = *it;
        if (member.size() > 0) {
            ConvertValueTexts(member);
            continue;
        }
        // An empty object or array (a structure or array without values) has no text to convert.
        if (member.isObject() || member.isArray())
            continue;
        const std::string name = value.isArray() ? std::to_string(it.index()) : it.name();
        const std::string text = member.asString();
        std::string converted = WrittenValueText(name, text);
        // This setting is written as a digit, so it must be tested before the general "Yes"/"No"
        // rule. Any text but "true" becomes "0".
        if (name == "RunMissedStartRules")
            converted = converted == "true" ? "1" : "0";
        else if (converted == "true")
            converted = "Yes";
        else if (converted == "false")
            converted = "No";
        // A leaf whose text did not change keeps its JSON type, so a plain number stays a number;
        // a changed one becomes a string, as true becomes "Yes".
        if (converted != text)
            member = Json::Value(converted);
    }
}

void RemoveHiddenMembers(Json::Value& value) {
    if (value.isArray()) {
        for (Json::Value& element : value)
            RemoveHiddenMembers(element);
        return;
    }
    if (!value.isObject())
        return;
    // getMemberNames returns a copy of the names, so removing members does not disturb the loop.
    for (const std::string& name : value.getMemberNames()) {
        if (name == "unique_id" || StartsWith(name, "nodisplay_"))
            value.removeMember(name);
        else if (!value[name].empty())
            RemoveHiddenMembers(value[name]);
    }
}

result_t WriteSettingsJson(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings, std::ostream& out) {
    // Receives what is written to the stream. Declared first so that it outlives the stream and
    // the storages built over it.
    oxa::types::string8_t text;
    oxa::objptr_t<oxa::IIO> stream;
    Check(oxa::memory_io::CreateMemoryIO(&text, stream.TypedRef()), 160);
    oxa::objptr_t<oxa::IJsonSerializer> jsonSerializer;
    Check(oxa::GetInterfaceFrom(locator, jsonSerializer), 163);
    oxa::objptr_t<oxa::IStorage> storage;
    Check(jsonSerializer->CreateJsonStorage(stream.get(), 0, 0, storage.TypedRef()), 164);

    storage_filter::PatternList patterns;
    // The loop adds "*", "*.*" and so on, up to ten stars joined by dots.
    std::string pattern = "*";
    for (int level = 0; level < 10; ++level, pattern += ".*")
        patterns.push_back(oxa::types::string8_t(pattern));
    oxa::objptr_t<oxa::IStorage> filter;
    Check(storage_filter::CreateStorageFilter(patterns, storage.get(), filter.TypedRef()), 173);

    oxa::objptr_t<oxa::ISettingsSerializer> serializer;
    Check(oxa::GetInterfaceFrom(locator, serializer), 176);
    Check(serializer->Serialize(settings, filter.get(), 5, 0), 177);
    // The text is parsed only after this commit, which goes through the filter that the serializer
    // wrote to.
    Check(filter->Commit(), 179);

    Json::Reader reader;
    Json::Value root;
    reader.parse(text.std_string(), root, true);
    ConvertValueTexts(root);
    RemoveHiddenMembers(root);
    Json::StyledWriter writer;
    out << writer.write(root);
    return oxa::sOk;
}

}  // namespace vul::tools::json
