#include "vul_common/settings_tools.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/trim.hpp>

#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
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

struct MaskRule {
    std::regex expression;
    const char* replacement;
    // Characters that a line must hold for the expression to match at all: lines without them
    // skip the (costly) search.
    const char* required;
};

// Built once, on first use, and only read afterwards.
const std::vector<MaskRule>& MaskRules() {
    static const std::vector<MaskRule> rules = [] {
        std::vector<MaskRule> built;
        // user ':' password '@' host, with or without ':' port; a password may hold '@' itself.
        built.push_back(
            {std::regex("([^:]+):([^@]+(?:@[^@:]+)*)@([^:]+)", std::regex::ECMAScript), "$1:***@$3", ":@"});
        // A key that names a password or secret: its whole value.
        built.push_back({std::regex("^([^=]*(?:password|passwd|secret)[^=]*=[ \\t]*)\\S.*$",
                                    std::regex::ECMAScript | std::regex::icase),
                         "$1***", "="});
        return built;
    }();
    return rules;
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

std::string TracedLine(const std::string& line) { return MaskCredentials(line); }

}  // namespace

void ReadIniImpl(oxa::ITracer* tracer, std::istream& stream, std::string section,
                 vul::settings::SettingsChangeList& list) {
    OXA_TRACE_INFO(tracer, "void vul::tools::ReadIniImpl(oxa::ITracer*, std::istream&, std::__cxx11::string, "
                           "vul::settings::SettingsChangeList&)");
    std::string line;
    while (std::getline(stream, line, stream.widen('\n'))) {
        boost::algorithm::trim(line);
        OXA_TRACE_INFO(tracer, TracedLine(line));
        if (line.size() > kMaxSettingsLineLength)
            throw std::out_of_range("settings string is too long");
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
}

void ReadIni(oxa::ITracer* tracer, const vul::NativePath& path, vul::settings::SettingsChangeList& list) {
    OXA_TRACE_INFO(tracer,
                   "void vul::tools::ReadIni(oxa::ITracer*, const vul::NativePath&, vul::settings::SettingsChangeList&)");
    std::ifstream file(path.std_string());
    ReadIniImpl(tracer, file, std::string(), list);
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
        OXA_TRACE_ERROR(tracer, "Cannot read settings from file " << path << ": " << TracedLine(e.what()));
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
    const std::uint32_t count = GetStorageValueCount(node);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string name = GetStorageValueName(node, i);
        oxa::types::variant_t value;
        node->GetValue(name.c_str(), value, 0);
        const std::string text = ValueText(value);
        if (IsHiddenName(name))
            continue;
        out << prefix << name << "=" << WrittenValueText(name, text) << '\n';
    }
}

void WriteIniNode(oxa::IStorage* node, std::string prefix, std::ostream& out) {
    WriteIniValues(node, out, "");
    if (!prefix.empty())
        prefix += ".";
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
                if (pass == 0)
                    WriteIniValues(child.get(), out, name + ".");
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
    const oxa::detail::structure_descriptor* descriptor = nullptr;
    if (!descriptors || OXA_FAILED(descriptors->GetDescriptor(serid, &descriptor)) || !descriptor ||
        !descriptor->fields)
        return;
    for (const oxa::detail::field_descriptor* field = descriptor->fields; field->flags != oxa::detail::fieldFlagsEnd;
         ++field) {
        if (field->flags & oxa::detail::fieldFlagBaseStructure) {
            BuildSettingsFieldMap(field->typeId, owner, descriptors, map);
            continue;
        }
        std::uint32_t flags = field->flags;
        if (field->extra && ((flags & oxa::detail::fieldKindMask) == 0x25 || (flags & oxa::detail::fieldFlagVector)))
            flags = field->extra->elementFlags;
        map[{owner, std::string(field->name ? field->name : "")}] = {static_cast<std::int32_t>(field->typeId),
                                                                     static_cast<std::int32_t>(flags)};
        // A structure that holds itself (directly or further down) is walked once.
        if (field->typeId != owner && field->typeId != serid &&
            map.lower_bound({field->typeId, std::string()}) == map.lower_bound({field->typeId + 1, std::string()}))
            BuildSettingsFieldMap(field->typeId, field->typeId, descriptors, map);
    }
}

std::string WrittenValueText(const std::string& name, const std::string& text) {
    // A negative number of a plain field keeps its sign: read as an unsigned number it would be
    // written as its value modulo 2^32 and no longer read back.
    if (!text.empty() && text[0] == '-' && vul::types::FindFieldEnum(name) == vul::types::FieldEnumMap.end())
        return text;
    return vul::types::ValueToString(name, text);
}

std::string MaskCredentials(const std::string& line) {
    // The expressions recurse once per character: longer outside text could exhaust the stack,
    // and is not shown at all.
    if (line.size() > kMaxSettingsLineLength)
        return "(" + std::to_string(line.size()) + " characters not shown)";
    std::string masked = line;
    for (const MaskRule& rule : MaskRules()) {
        bool possible = true;
        for (const char* c = rule.required; *c; ++c)
            possible = possible && masked.find(*c) != std::string::npos;
        if (possible)
            masked = std::regex_replace(masked, rule.expression, rule.replacement);
    }
    return masked;
}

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
