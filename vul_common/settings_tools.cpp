#include "vul_common/settings_tools.h"

#include <algorithm>
#include <locale>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <boost/algorithm/string/erase.hpp>

#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_common/file_input_buffer.h"
#include "vul_common/settings_storage.h"
#include "vul_common/system_tools.h"
#include "vul_common/variant_to_string.h"
#include "vul_utils/enum_registry.h"

namespace vul::tools {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr const char* kSource = "vul_common/settings_tools";

bool IsHiddenName(const std::string& name) {
    return name == "unique_id" || name.compare(0, 10, "nodisplay_") == 0;
}

// White space as the ECMAScript class \s knows it in ASCII.
constexpr const char* kWhiteSpace = " \t\n\v\f\r";

// Where the value of a key line begins that is to be hidden: the line is key '=' value, the value
// holds more than white space, and the key (the text before the first '=') names a secret, or the
// caller knows that the setting does. The value's leading blanks stay. npos when nothing is hidden.
std::string::size_type SecretValueStart(const std::string& line, bool secretSetting) {
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos || !(secretSetting || NamesSecret(line.substr(0, equals))))
        return std::string::npos;
    std::string::size_type start = equals + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    if (line.find_first_not_of(kWhiteSpace, start) == std::string::npos) return std::string::npos;
    return start;
}

// Finds the password of a user ':' password '@' host part: the user ends at the first ':' that
// follows something other than ':', and the password runs from there to the last '@' that a host (a
// character other than ':') follows, so that a password may hold ':' and '@' itself. Each search
// looks at every character at most once.
bool FindPassword(const std::string& text, std::string::size_type& begin, std::string::size_type& end) {
    std::string::size_type colon = text.find(':');
    while (colon != std::string::npos && (colon == 0 || text[colon - 1] == ':')) colon = text.find(':', colon + 1);
    if (colon == std::string::npos) return false;
    for (std::string::size_type at = text.rfind('@');; at = text.rfind('@', at - 1)) {
        // The password holds at least one character.
        if (at == std::string::npos || at <= colon + 1) return false;
        if (at + 1 < text.size() && text[at + 1] != ':') {
            begin = colon + 1;
            end = at;
            return true;
        }
    }
}

// The line with its secrets as "***": the value of a key line that names a secret (or whose setting
// is known to be one), and the password of a credential part in what is still shown.
std::string MaskLine(const std::string& line, bool secretSetting) {
    // Longer texts are refused as settings lines and values anyway; shown, they would only flood
    // the trace.
    if (line.size() > kMaxSettingsLineLength) return "(" + std::to_string(line.size()) + " characters not shown)";
    std::string shown = line;
    std::string hidden;
    const std::string::size_type secret = SecretValueStart(line, secretSetting);
    if (secret != std::string::npos) {
        shown.resize(secret);
        hidden = "***";
    }
    std::string::size_type begin = 0;
    std::string::size_type end = 0;
    if (FindPassword(shown, begin, end)) shown.replace(begin, end - begin, "***");
    return shown + hidden;
}

// The text a settings value is written with: UTF-16 in the native encoding, narrow text as it is.
std::string ValueText(const oxa::types::variant_t& value) {
    if (const oxa::types::string16_t* wide = value.get_if<oxa::types::string16_t>())
        return oxa::text::ToNativeString(*wide);
    if (const oxa::types::string8_t* narrow = value.get_if<oxa::types::string8_t>())
        return narrow->std_string();
    try {
        return VariantToString(value);
    } catch (const std::exception&) {
        return std::string();
    }
}

// A child whose values are all array elements and which has no children of its own.
bool IsPlainArray(oxa::IStorage* node) {
    if (GetStorageChildCount(node) != 0)
        return false;
    const std::uint32_t count = GetStorageValueCount(node);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name = GetStorageValueName(node, i);
        if (IsHiddenName(name))
            continue;
        if (!IsArrayItemName(name))
            return false;
    }
    return true;
}

// Reads the next line (up to the stream's newline or its end) into line, trimmed of white space at
// both ends (the global locale's classification): false at the end of the stream. No more of a line
// is read or kept than a line may hold: a line whose trimmed text would pass the bound sets tooLong
// and is left where it was found too long.
bool ReadTrimmedLine(std::istream& stream, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    const char newline = stream.widen('\n');
    const std::locale locale;
    // The characters up to the last one that is not white space; line may hold blanks after them.
    std::size_t kept = 0;
    // More blanks followed the kept text than a line may hold: they are counted out, not kept.
    bool blanksDropped = false;
    bool readAny = false;
    char c;
    while (stream.get(c)) {
        readAny = true;
        if (c == newline) break;
        if (std::isspace(c, locale)) {
            if (line.empty()) continue;
            if (line.size() - kept < kMaxSettingsLineLength)
                line.push_back(c);
            else
                blanksDropped = true;
            continue;
        }
        if (blanksDropped || line.size() + 1 > kMaxSettingsLineLength) {
            tooLong = true;
            return true;
        }
        line.push_back(c);
        kept = line.size();
    }
    line.resize(kept);
    return readAny;
}

// The node's values as lines of linePrefix, name, "=", value; path is what names them in an error
// (the node's full path with "." when the lines go below a section line).
void WriteValueLines(oxa::IStorage* node, std::ostream& out, const std::string& linePrefix, const std::string& path) {
    const std::uint32_t count = GetStorageValueCount(node);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name = GetStorageValueName(node, i);
        oxa::types::variant_t value;
        node->GetValue(name.c_str(), value, 0);
        const std::string text = ValueText(value);
        if (IsHiddenName(name)) continue;
        // The text has no escapes: a line break would end the value, and what follows would read
        // back as lines of its own (another setting, another section). The value itself may be a
        // secret and is not named.
        if (text.find('\n') != std::string::npos)
            throw std::invalid_argument("the value of the setting " + path + name +
                                        " holds a line break, which INI settings text cannot hold");
        out << linePrefix << name << "=" << WrittenValueText(name, text) << '\n';
    }
}

// (structure, owner) pairs whose fields are entered already.
typedef std::set<std::pair<std::uint32_t, std::uint32_t>> WalkedStructures;

// Each structure is walked once for each owner that it is entered under: a structure that derives
// from itself or holds itself, at any depth, ends the walk there instead of recursing without end,
// and a base's field of the base's own type still has the base's fields entered under the base.
void EnterFields(std::uint32_t serid, std::uint32_t owner, oxa::IStructureDescriptorCache* descriptors,
                 SettingsFieldMap& map, WalkedStructures& walked) {
    if (!walked.insert({serid, owner}).second) return;
    const oxa::detail::structure_descriptor* descriptor = nullptr;
    if (!descriptors || OXA_FAILED(descriptors->GetDescriptor(serid, &descriptor)) || !descriptor ||
        !descriptor->fields)
        return;
    for (const oxa::detail::field_descriptor* field = descriptor->fields; field->flags != oxa::detail::fieldFlagsEnd;
         ++field) {
        if (field->flags & oxa::detail::fieldFlagBaseStructure) {
            EnterFields(field->typeId, owner, descriptors, map, walked);
            continue;
        }
        std::uint32_t flags = field->flags;
        if (field->extra && ((flags & oxa::detail::fieldKindMask) == 0x25 || (flags & oxa::detail::fieldFlagVector)))
            flags = field->extra->elementFlags;
        map[{owner, std::string(field->name ? field->name : "")}] = {static_cast<std::int32_t>(field->typeId),
                                                                     static_cast<std::int32_t>(flags)};
        EnterFields(field->typeId, field->typeId, descriptors, map, walked);
    }
}

}  // namespace

void ReadIniImpl(oxa::ITracer* tracer, std::istream& stream, std::string section,
                 vul::settings::SettingsChangeList& list) {
    OXA_TRACE_INFO(tracer, "void vul::tools::ReadIniImpl(oxa::ITracer*, std::istream&, std::__cxx11::string, "
                           "vul::settings::SettingsChangeList&)");
    std::string line;
    bool tooLong = false;
    while (ReadTrimmedLine(stream, line, tooLong)) {
        if (tooLong) {
            OXA_TRACE_INFO(tracer, "(a line of more than " << kMaxSettingsLineLength << " characters, not shown)");
            throw std::out_of_range("settings string is too long");
        }
        // A key line of a section that names a secret hides its value as well.
        OXA_TRACE_INFO(tracer, MaskLine(line, !line.empty() && line[0] != '[' && NamesSecret(section)));
        if (line.empty())
            continue;
        if (line[0] == '[') {
            boost::algorithm::erase_all(line, "[");
            boost::algorithm::erase_all(line, "]");
            section = line;
            continue;
        }
        std::string key;
        std::string value;
        SplitKeyValue(line, key, value);
        boost::algorithm::erase_all(value, "\"");
        const std::string name = section.empty() ? key : section + "." + key;
        list.entries.push_back(
            vul::settings::SettingsChangeList::Entry(oxa::types::string8_t(name), oxa::types::string8_t(value)));
    }
    if (stream.bad()) throw std::runtime_error("the settings text cannot be read");
}

void ReadIni(oxa::ITracer* tracer, const vul::NativePath& path, vul::settings::SettingsChangeList& list) {
    OXA_TRACE_INFO(tracer,
                   "void vul::tools::ReadIni(oxa::ITracer*, const vul::NativePath&, vul::settings::SettingsChangeList&)");
    // A file that cannot be opened or read is an error, never an empty text: the list read from a
    // settings text replaces the structured part of the settings, so no lines would empty them.
    FileInputBuffer buffer(path.c_str());
    if (!buffer.IsOpen()) throw std::system_error(buffer.Error(), std::generic_category(), "cannot open the file");
    std::istream file(&buffer);
    ReadIniImpl(tracer, file, std::string(), list);
    if (buffer.Error() != 0) throw std::system_error(buffer.Error(), std::generic_category(), "cannot read the file");
}

result_t LoadChangeList(oxa::IServiceLocator* locator, const vul::NativePath& path,
                        vul::settings::SettingsChangeList& list) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "result_t vul::tools::LoadChangeList(oxa::IServiceLocator*, const vul::NativePath&, "
                           "vul::settings::SettingsChangeList&)");
    list.fromSettingsText = true;
    try {
        ReadIni(tracer.get(), path, list);
    } catch (const std::exception& e) {
        // The refused line is part of the text (a line without "="): it is masked like every line.
        OXA_TRACE_ERROR(tracer, "Cannot read settings from file " << path << ": " << MaskCredentials(e.what()));
        return oxa::errUnspecified;
    }
    return oxa::sOk;
}

oxa::objptr_t<oxa::IStorage> Serialize(oxa::IServiceLocator* locator, const oxa::any_struct_t& structure) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "oxa::objptr_t<oxa::IStorage> vul::tools::Serialize(oxa::IServiceLocator*, const "
                           "any_struct_t&)");
    oxa::objptr_t<oxa::IStorage> root;
    CreateStorage(locator, nullptr, false, oxa::types::string8_t("root"), root.TypedRef());
    oxa::objptr_t<oxa::ISettingsSerializer> serializer;
    result_t r = oxa::GetInterfaceFrom(locator, serializer);
    if (OXA_FAILED(r))
        throw oxa::CheckResultFailedException(kSource, 334, r);
    r = serializer->Serialize(structure, root.get(), 0, 0);
    if (OXA_FAILED(r))
        throw oxa::CheckResultFailedException(kSource, 336, r);
    return root;
}

void WriteIniValues(oxa::IStorage* node, std::ostream& out, const std::string& prefix) {
    WriteValueLines(node, out, prefix, prefix);
}

void WriteIniNode(oxa::IStorage* node, std::string prefix, std::ostream& out) {
    if (!prefix.empty())
        prefix += ".";
    WriteValueLines(node, out, "", prefix);
    const std::uint32_t count = GetStorageChildCount(node);
    // The lines of arrays of plain values go before the first section line of the node's
    // structures: the reader gives a key line to the section above it, so written after a
    // sub-section they would read back under that sub-section.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t i = 0; i < count; ++i) {
            oxa::objptr_t<oxa::IStorage> child;
            if (OXA_FAILED(node->GetChild(i, child.TypedRef())) || !child)
                continue;
            const std::string name = GetStorageName(child.get());
            if (IsHiddenName(name))
                continue;
            const bool plainArray = !IsArrayItemName(name) && IsPlainArray(child.get());
            if (plainArray) {
                if (pass == 0) WriteValueLines(child.get(), out, name + ".", prefix + name + ".");
                continue;
            }
            if (pass == 0)
                continue;
            const std::string full = prefix + name;
            if (GetStorageValueCount(child.get()) > 0 && !IsHiddenName(full))
                out << "[" << full << "]" << '\n';
            WriteIniNode(child.get(), full, out);
        }
    }
}

void BuildSettingsFieldMap(std::uint32_t serid, std::uint32_t owner, oxa::IStructureDescriptorCache* descriptors,
                           SettingsFieldMap& map) {
    WalkedStructures walked;
    EnterFields(serid, owner, descriptors, map, walked);
}

std::string WrittenValueText(const std::string& name, const std::string& text) {
    // A negative number of a plain field keeps its sign: read as an unsigned number it would be
    // written as its value modulo 2^32 and no longer read back.
    if (!text.empty() && text[0] == '-' && vul::types::FindFieldEnum(name) == vul::types::FieldEnumMap.end())
        return text;
    return vul::types::ValueToString(name, text);
}

std::string MaskCredentials(const std::string& line) { return MaskLine(line, false); }

bool NamesSecret(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const char* word : {"password", "passwd", "secret"})
        if (lower.find(word) != std::string::npos)
            return true;
    return false;
}

std::string MaskedValue(const std::string& name, const std::string& value) {
    if (NamesSecret(name) && !value.empty())
        return "***";
    return MaskCredentials(value);
}

std::string JoinQuotedNames(const std::set<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty())
            joined += ", ";
        joined += "'" + name + "'";
    }
    return joined;
}

}  // namespace vul::tools
