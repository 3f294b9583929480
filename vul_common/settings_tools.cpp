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

constexpr const char* kHidden = "***";

// What separates the parts of a traced text: a password, a user or a host never holds one.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Ends the value of a name=value pair inside another value: "Host=h;Password=p;Port=1",
// "user=u,password=p", "a=1&token=t", "--password=p --verbose".
bool EndsInnerValue(char c) { return IsBlank(c) || c == ';' || c == ',' || c == '&'; }

bool HoldsMoreThanWhiteSpace(const std::string& text, std::string::size_type begin, std::string::size_type end) {
    for (std::string::size_type i = begin; i < end; ++i)
        if (std::char_traits<char>::find(kWhiteSpace, std::char_traits<char>::length(kWhiteSpace), text[i]) == nullptr)
            return true;
    return false;
}

// Where the value begins that the name at the head of the text governs, the blanks before it left
// out: after the first '='; in a text without '=' that is no section line (a settings line that will
// be refused, "Password hunter2"), after the first word, which ends at a blank or ':'. npos when the
// text has no such value. nameEnd is where the name ends.
std::string::size_type LeadValueStart(const std::string& text, std::string::size_type& nameEnd) {
    std::string::size_type start = text.find('=');
    if (start != std::string::npos) {
        nameEnd = start++;
    } else {
        if (text.empty() || text[0] == '[') return std::string::npos;
        start = 0;
        while (start < text.size() && !IsBlank(text[start]) && text[start] != ':') ++start;
        if (start == text.size()) return std::string::npos;
        nameEnd = start;
        if (text[start] == ':') ++start;
    }
    while (start < text.size() && IsBlank(text[start])) ++start;
    return start;
}

// The text with the value of every name=value pair in it whose name speaks of a secret as "***". The
// name is the run of letters, digits, '_', '-' and '.' before the '=' (blanks may stand between);
// the value runs to the next blank, ';', ',' or '&', or, when it begins with a quote, to the closing
// quote. A value of white space only stays.
std::string MaskNamedValues(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    constexpr std::string::size_type none = std::string::npos;
    // The last run of name characters, and the end of the last character that is no blank.
    std::string::size_type nameBegin = none;
    std::string::size_type nameEnd = none;
    std::string::size_type shownEnd = 0;
    std::string::size_type i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsBlank(c)) {
            out += c;
            ++i;
            continue;
        }
        if (IsNameCharacter(c)) {
            if (nameEnd != i) nameBegin = i;
            nameEnd = shownEnd = i + 1;
            out += c;
            ++i;
            continue;
        }
        const bool secret = c == '=' && nameBegin != none && nameEnd == shownEnd &&
                            NamesSecret(text.substr(nameBegin, nameEnd - nameBegin));
        nameBegin = nameEnd = none;
        out += c;
        shownEnd = ++i;
        if (!secret) continue;
        while (i < text.size() && IsBlank(text[i])) out += text[i++];
        std::string::size_type valueEnd = i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
            valueEnd = text.find(text[i], i + 1);
            valueEnd = valueEnd == none ? text.size() : valueEnd + 1;
        } else {
            while (valueEnd < text.size() && !EndsInnerValue(text[valueEnd])) ++valueEnd;
        }
        if (HoldsMoreThanWhiteSpace(text, i, valueEnd))
            out += kHidden;
        else
            out.append(text, i, valueEnd - i);
        i = shownEnd = valueEnd;
    }
    return out;
}

// The text with the password of every user ':' password '@' host part as "***", each part on its
// own: parts are separated by blanks. In a part the user ends at the first ':' that follows a
// character other than ':' and does not begin "://", and the password, at least one character,
// runs to the part's last '@', so that it may hold ':' and '@' itself; the host, with or without a
// port, may be missing. Each part is looked at three times at most.
std::string MaskPasswords(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::string::size_type begin = 0;
    while (begin < text.size()) {
        if (IsBlank(text[begin])) {
            out += text[begin++];
            continue;
        }
        std::string::size_type end = begin;
        std::string::size_type at = std::string::npos;
        for (; end < text.size() && !IsBlank(text[end]); ++end)
            if (text[end] == '@') at = end;
        std::string::size_type colon = std::string::npos;
        if (at != std::string::npos) {
            for (std::string::size_type i = begin + 1; i + 1 < at; ++i) {
                if (text[i] != ':' || text[i - 1] == ':') continue;
                if (text.compare(i + 1, 2, "//") == 0) continue;
                colon = i;
                break;
            }
        }
        if (colon == std::string::npos) {
            out.append(text, begin, end - begin);
        } else {
            out.append(text, begin, colon + 1 - begin);
            out += kHidden;
            out.append(text, at, end - at);
        }
        begin = end;
    }
    return out;
}

// The text with its secrets as "***": the whole value that the name at its head governs when the
// name speaks of a secret (or the caller knows the setting to be one); else the value of every inner
// name=value pair named so, and then every password of a credential.
std::string MaskText(const std::string& text, bool secretSetting) {
    // Longer texts are refused as settings lines and values anyway; shown, they would only flood
    // the trace.
    if (text.size() > kMaxSettingsLineLength) return "(" + std::to_string(text.size()) + " characters not shown)";
    std::string::size_type nameEnd = 0;
    const std::string::size_type value = LeadValueStart(text, nameEnd);
    if (value != std::string::npos && HoldsMoreThanWhiteSpace(text, value, text.size()) &&
        (secretSetting || NamesSecret(text.substr(0, nameEnd))))
        return MaskPasswords(text.substr(0, value)) + kHidden;
    return MaskPasswords(MaskNamedValues(text));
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
        OXA_TRACE_INFO(tracer, MaskText(line, !line.empty() && line[0] != '[' && NamesSecret(section)));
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

std::string MaskCredentials(const std::string& line) { return MaskText(line, false); }

bool NamesSecret(const std::string& name) {
    // "Pass_word", "API-Token" and "ProxyPwd" alike.
    std::string folded;
    folded.reserve(name.size());
    for (char c : name) {
        if (c == '_' || c == '-') continue;
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const char* word : {"pass", "pwd", "secret", "token", "key"})
        if (folded.find(word) != std::string::npos) return true;
    return false;
}

std::string MaskedValue(const std::string& name, const std::string& value) {
    if (NamesSecret(name) && HoldsMoreThanWhiteSpace(value, 0, value.size())) return kHidden;
    return MaskText(value, false);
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
