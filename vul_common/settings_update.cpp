/*
 * Applies a list of named text changes to a settings structure by way of storage trees. MakeNode
 * checks each change against the field map and builds a tree holding just the changed settings;
 * MergeStorage lays it over the serialized current settings, and Deserialize turns the result back
 * into a structure. A value that does not convert travels as ValueParseErrorException, which is no
 * std::exception and needs a handler of its own. The UpdateSettings overload with messages is the
 * outer layer: it checks the type and the value lengths first, then turns exceptions into result
 * codes and messages.
 */
#include "vul_common/settings_update.h"

#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <boost/format.hpp>
#include <boost/lexical_cast.hpp>

#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "oxa/vector.h"
#include "vul_common/settings_storage.h"
#include "vul_common/system_tools.h"
#include "vul_common/variant_to_string.h"
#include "vul_utils/enum_registry.h"

namespace vul::tools {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr const char* kSource = "vul_common/settings_tools";

// kFirstItem is built from kItemPrefix, so this definition has to stay first: objects of one
// source file are initialized in the order of their definitions.
const std::string kItemPrefix = "item_";
const std::string kFirstItem = kItemPrefix + "0000";

// A value that does not convert: the dotted setting name and the value text. Deliberately no
// std::exception, so that the handlers of failures with a text do not take it.
struct ValueParseErrorException : std::pair<std::string, std::string> {
    ValueParseErrorException(std::string name, std::string value)
        : std::pair<std::string, std::string>(std::move(name), std::move(value)) {}
};

[[noreturn]] void ThrowResult(int line, result_t code) {
    throw oxa::CheckResultFailedException(kSource, line, code);
}

void Check(result_t r, int line) {
    if (OXA_FAILED(r))
        ThrowResult(line, r);
}

// The codes that mean "no such child". Descend creates the child for these and throws for other
// failures.
bool IsMissing(result_t r) {
    return r == oxa::errFileNotFound || r == oxa::errPathNotFound || r == oxa::errNotFound;
}

// Whether element name a comes after b. Element numbers decide (item_10000 comes after
// item_9999, which a comparison of the texts would put the other way round and so make the next
// appended element overwrite item_10000); equal numbers fall back to the texts.
bool ComesAfter(const std::string& a, const std::string& b) {
    // An empty b means that no element was found yet, so the first one always wins.
    if (b.empty())
        return true;
    try {
        const long long na = std::stoll(a.substr(kItemPrefix.size()));
        const long long nb = std::stoll(b.substr(kItemPrefix.size()));
        if (na != nb)
            return na > nb;
    } catch (const std::exception&) {
    }
    // Also reached when a number is missing or does not fit. For equal numbers the texts decide:
    // "item_1" comes after "item_0001".
    return a > b;
}

bool IsHiddenName(const std::string& name) {
    return name == "unique_id" || name.compare(0, 10, "nodisplay_") == 0;
}

// A name read through the buffer protocol; a failure throws with the line.
template <class Read>
std::string ReadNameOrThrow(Read read, int line) {
    // The first call passes no buffer and only asks for the size. Success at this point means an
    // empty name; errBufferTooSmall is the expected answer for any other.
    std::size_t size = 0;
    result_t r = read(nullptr, &size);
    if (OXA_SUCCEEDED(r))
        return std::string();
    if (r != oxa::errBufferTooSmall)
        ThrowResult(line, r);
    // One character more than asked for, all zero, so the text ends properly whether or not the
    // reported size counts the terminator.
    std::vector<char> buffer(size + 1, '\0');
    Check(read(buffer.data(), &size), line);
    return std::string(buffer.data());
}

std::string ValueNameAt(oxa::IStorage* node, std::uint32_t index, int line) {
    return ReadNameOrThrow([&](char* b, std::size_t* s) { return node->GetValueName(index, b, s); }, line);
}

std::uint32_t ValueCount(oxa::IStorage* node, int line) {
    std::uint32_t count = 0;
    Check(node->GetValueCount(&count), line);
    return count;
}

// The value text against the field's type: boost::lexical_cast to the C type of the code.
void CheckValueType(std::int32_t typeId, const std::string& value) {
    // The converted values are thrown away; only the exception matters, which MakeNode reports as
    // a parse error. For type 0x11, "70000" does not fit 16 bits and throws. A type without a case
    // here passes unchecked.
    switch (static_cast<std::uint32_t>(typeId) & oxa::field_types::typeMask) {
        case 0x0F: boost::lexical_cast<unsigned char>(value); break;
        case 0x100F: boost::lexical_cast<signed char>(value); break;
        case 0x11: boost::lexical_cast<std::uint16_t>(value); break;
        case 0x1011: boost::lexical_cast<std::int16_t>(value); break;
        case 0x12: boost::lexical_cast<std::uint32_t>(value); break;
        case 0x1012: boost::lexical_cast<std::int32_t>(value); break;
        case 0x13: boost::lexical_cast<std::uint64_t>(value); break;
        case 0x1013: boost::lexical_cast<std::int64_t>(value); break;
        case 0x20:
        case 0x1020: boost::lexical_cast<double>(value); break;
        case 0x44:
        case 0x1044: boost::lexical_cast<float>(value); break;
        default: break;
    }
}

// Standard Base64 up to the first "="; leftover bits that make no whole byte are dropped.
oxa::types::byte_vector_t DecodeBase64(const std::string& text) {
    typedef boost::archive::iterators::transform_width<
        boost::archive::iterators::binary_from_base64<std::string::const_iterator>, 8, 6>
        Decoder;
    // Every digit carries 6 bits: "QUI=" leaves 3 digits, 18 bits, so 2 whole bytes ("AB") and 2
    // dropped bits.
    const std::string digits = text.substr(0, text.find('='));
    const std::size_t bytes = digits.size() * 6 / 8;
    oxa::types::byte_vector_t decoded;
    Decoder it(digits.begin());
    // Counts bytes rather than comparing with an end iterator, because with leftover bits the
    // decoder would need digits past the end to finish another byte.
    for (std::size_t i = 0; i < bytes; ++i, ++it)
        decoded.push_back(static_cast<std::uint8_t>(*it));
    return decoded;
}

// Moves node one level down to the named child, creating it if missing. Settings below the same
// parent thus share one child. The flags are those of the field being entered: an array node gets
// an empty "unique_id", a structure node the serializable id of its type in owner.
void Descend(oxa::objptr_t<oxa::IStorage>& node, const std::string& component, std::uint32_t owner,
             std::int32_t flags) {
    oxa::objptr_t<oxa::IStorage> child;
    result_t r = node->OpenChild(component.c_str(), child.TypedRef());
    if (IsMissing(r))
        r = node->CreateChild(component.c_str(), child.TypedRef());
    Check(r, 187);
    if (flags & oxa::fieldFlagArray)
        Check(child->SetValue("unique_id", oxa::types::variant_t(), 0), 191);
    else
        Check(child->SetValue("unique_id", oxa::types::variant_t::MakeReference(oxa::types::variant_t::vt_uint32, &owner),
                              0),
              196);
    // Replaces the caller's handle. SetSettingValue passes a copy of the root handle, so the
    // tree's root is not lost.
    node = std::move(child);
}

// Removes every child of the tree's root; the values directly under the root stay.
void RemoveChildren(oxa::IStorage* tree) {
    const std::uint32_t count = GetStorageChildCount(tree);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Index 0 each time, since the remaining children move up after a removal. A child without
        // a name or one that cannot be removed ends the loop and leaves the rest in place.
        const std::string name = GetStorageChildName(tree, 0);
        if (name.empty() || OXA_FAILED(tree->RemoveChild(name.c_str())))
            break;
    }
}

}  // namespace

// Walks the dotted name through the field map, creating nodes on the way, and stores the value
// under the last component. For "A.item_0000.B", with A an array of structure T, A is looked up
// under settingsId and sets owner to T and the array flag; the item clears the flag; B is then
// looked up under T. A component that does not fit throws std::runtime_error with the component as
// its text. Nodes created before the throw stay in the tree.
void SetSettingValue(const SettingsFieldMap& map, std::uint32_t settingsId, const std::string& name,
                     const std::string& value, oxa::objptr_t<oxa::IStorage>& root) {
    std::vector<std::string> components;
    boost::algorithm::split(components, name, [](char c) { return c == '.'; });
    oxa::objptr_t<oxa::IStorage> node = root;
    std::uint32_t owner = settingsId;
    std::int32_t flags = 0;
    const SettingsFieldMap::mapped_type* entry = nullptr;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        const bool last = i + 1 == components.size();
        if (IsHiddenName(component))
            throw std::runtime_error(component);
        if (IsArrayItemName(component)) {
            if (!(flags & oxa::fieldFlagArray))
                throw std::runtime_error(component);
            // Clearing the flags makes a second item name in a row fail the test above. Without an
            // entry, an element that is itself the last component gets no type check.
            flags = 0;
            entry = nullptr;
            if (!last)
                Descend(node, component, owner, flags);
            continue;
        }
        // Straight after an array field only an item name may follow, so "A.B" is refused when A
        // is an array.
        if (flags & oxa::fieldFlagArray)
            throw std::runtime_error(component);
        const auto found = map.find({owner, component});
        if (found == map.end())
            throw std::runtime_error(component);
        entry = &found->second;
        // The type id of a structure field is the id under which its own fields stand in the map,
        // so it becomes the owner for the next component.
        owner = static_cast<std::uint32_t>(found->second.first);
        flags = found->second.second;
        if (!last) {
            Descend(node, component, owner, flags);
            continue;
        }
        // The name ends at the array itself, so the value is the whole array. Only the two
        // settings types named here accept this, as Base64 text stored as bytes.
        if (flags & oxa::fieldFlagArray) {
            if (settingsId != kBase64SettingsId1 && settingsId != kBase64SettingsId2)
                throw std::runtime_error(component);
            const oxa::types::byte_vector_t bytes = DecodeBase64(value);
            Check(node->SetValue(component.c_str(),
                                 oxa::types::variant_t::MakeReference(oxa::types::variant_t::vt_byte_vector, &bytes), 0),
                  211);
            return;
        }
    }
    if (entry)
        CheckValueType(entry->first, value);
    // Stored as text whatever the field's type; the check above only tests that it would convert.
    const oxa::types::string8_t text(value);
    Check(node->SetValue(components.back().c_str(),
                         oxa::types::variant_t::MakeReference(oxa::types::variant_t::vt_string8, &text), 0),
          262);
}

// Builds the tree of changes in two passes. The first translates the texts and collects them by
// name, the second places them in the tree in name order. The tree holds only what the list names,
// plus the "unique_id" values of the nodes.
oxa::objptr_t<oxa::IStorage> MakeNode(oxa::IServiceLocator* locator, oxa::types::serid_t settingsId,
                                      const vul::settings::SettingsChangeList& changes) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "oxa::objptr_t<oxa::IStorage> vul::tools::MakeNode(oxa::IServiceLocator*, "
                           "oxa::types::serid_t, const vul::settings::SettingsChangeList&)");
    oxa::objptr_t<oxa::IStructureDescriptorCache> descriptors;
    Check(oxa::GetInterfaceFrom(locator, descriptors), 92);
    SettingsFieldMap map;
    BuildSettingsFieldMap(settingsId, settingsId, descriptors.get(), map);

    oxa::objptr_t<oxa::IStorage> root;
    Check(CreateStorage(locator, nullptr, false, oxa::types::string8_t("root"), root.TypedRef()), 286);
    Check(root->SetValue("unique_id", oxa::types::variant_t::MakeReference(oxa::types::variant_t::vt_uint32, &settingsId),
                         0),
          288);

    std::map<std::string, std::string> values;
    // For a setting given twice the last text wins, but each text is translated, so a bad earlier
    // one still fails the list.
    for (const auto& change : changes.entries) {
        const std::string name = change.first.std_string();
        const std::string text = change.second.std_string();
        std::string translated;
        try {
            // Translation goes by the last component alone, so the same field name is treated
            // alike wherever it stands.
            translated = vul::types::ValueFromString(GetLastNameComponent(name), text);
        } catch (const std::runtime_error& e) {
            std::string message = e.what();
            // The message quotes the value: a secret's value does not go into the trace.
            if (NamesSecret(name) && !text.empty())
                boost::algorithm::replace_all(message, text, "***");
            OXA_TRACE_INFO(tracer, "translate value error: " << MaskCredentials(message));
            throw ValueParseErrorException(name, text);
        }
        values[name] = translated;
    }
    for (const auto& value : values) {
        // boost::bad_lexical_cast is no std::runtime_error, so without this handler the caller
        // could not name the setting. The std::runtime_error of a name that does not fit passes
        // through to UpdateSettings.
        try {
            SetSettingValue(map, settingsId, value.first, value.second, root);
        } catch (const boost::bad_lexical_cast& e) {
            OXA_TRACE_INFO(tracer, "append error: " << e.what());
            throw ValueParseErrorException(value.first, value.second);
        }
    }
    return root;
}

// Lays the tree from over the tree into, level by level; where both have a value, from wins. Array
// elements that into lacks are appended after its highest element instead of keeping their number.
// With item_0000 and item_0001 in into, an item_0001 in from overwrites, while an item_0005 is
// stored as item_0002.
void MergeStorage(oxa::IStorage* from, oxa::IStorage* into) {
    // The highest element name of this level in into, empty while there is none. Existing names
    // have to be scanned before anything is added, or an appended element could take a number in
    // use.
    std::string highest;
    const std::uint32_t intoValues = ValueCount(into, 401);
    for (std::uint32_t i = 0; i < intoValues; ++i) {
        const std::string name = ValueNameAt(into, i, 406);
        if (IsArrayItemName(name) && ComesAfter(name, highest))
            highest = name;
    }
    const std::uint32_t fromValues = ValueCount(from, 415);
    for (std::uint32_t i = 0; i < fromValues; ++i) {
        std::string name = ValueNameAt(from, i, 419);
        oxa::types::variant_t value;
        Check(from->GetValue(name.c_str(), value, 0), 424);
        oxa::types::variant_t existing;
        // The lookup has to use the original name; renumbering comes only after it fails. Other
        // names that are missing are simply added.
        if (OXA_FAILED(into->GetValue(name.c_str(), existing, 0)) && IsArrayItemName(name)) {
            highest = NextArrayItemName(highest);
            name = highest;
        }
        Check(into->SetValue(name.c_str(), value, 0), 437);
    }
    // The highest name carries over from the values, so elements stored as values and as children
    // share one numbering.
    const std::uint32_t intoChildren = GetStorageChildCount(into);
    for (std::uint32_t i = 0; i < intoChildren; ++i) {
        oxa::objptr_t<oxa::IStorage> child;
        Check(into->GetChild(i, child.TypedRef()), 449);
        const std::string name = GetStorageName(child.get());
        if (IsArrayItemName(name) && ComesAfter(name, highest))
            highest = name;
    }
    const std::uint32_t fromChildren = GetStorageChildCount(from);
    for (std::uint32_t i = 0; i < fromChildren; ++i) {
        oxa::objptr_t<oxa::IStorage> source;
        // The source trees are those that MakeNode built; a child it cannot give is passed over.
        if (OXA_FAILED(from->GetChild(i, source.TypedRef())) || !source)
            continue;
        std::string name = GetStorageName(source.get());
        oxa::objptr_t<oxa::IStorage> target;
        if (OXA_FAILED(into->OpenChild(name.c_str(), target.TypedRef()))) {
            if (IsArrayItemName(name)) {
                highest = NextArrayItemName(highest);
                name = highest;
            }
            // A new child starts empty, and the recursive call below fills it with the whole
            // source subtree. Elements inside it are therefore numbered from item_0000 without
            // gaps.
            Check(into->CreateChild(name.c_str(), target.TypedRef()), 483);
        }
        MergeStorage(source.get(), target.get());
    }
}

// Gives the element name that follows previous: "item_0009" leads to "item_0010" and "item_9999"
// to "item_10000". A name shorter than the prefix, such as the empty one MergeStorage starts with,
// or one without a number leads to "item_0000".
std::string NextArrayItemName(const std::string& previous) {
    if (previous.size() < kItemPrefix.size())
        return kFirstItem;
    // Wider than the int that std::stoi returns, so that adding one to the largest int does not
    // overflow.
    long long number = 0;
    try {
        number = std::stoi(previous.substr(kItemPrefix.size()));
    } catch (const std::exception&) {
        return kFirstItem;
    }
    return kItemPrefix + (boost::format("%04d") % (number + 1)).str();
}

// Turns the tree into a structure. If the serializer supplies an error object, the failing setting
// and its text are looked up in the tree and thrown as ValueParseErrorException; the serializer's
// own text and code go only to the trace.
oxa::any_struct_t Deserialize(oxa::IServiceLocator* locator, oxa::objptr_t<oxa::IStorage>& tree) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "oxa::any_struct_t vul::tools::Deserialize(oxa::IServiceLocator*, "
                           "oxa::objptr_t<oxa::IStorage>&)");
    oxa::objptr_t<oxa::ISettingsSerializer> serializer;
    Check(oxa::GetInterfaceFrom(locator, serializer), 350);
    oxa::any_struct_t result;
    oxa::objptr_t<oxa::IDeserializationError> error;
    const result_t r = serializer->Deserialize(result, tree.get(), 0, error.TypedRef());
    if (OXA_SUCCEEDED(r))
        return result;
    // Without an error object there is no setting to name, so only the result code can be
    // reported.
    if (!error)
        ThrowResult(358, r);
    oxa::objptr_t<oxa::IDeserializationErrorLocation> location;
    Check(error.QueryInterface(location), 358);
    oxa::DeserializationErrorLocation where;
    location->GetLocation(where);
    const std::string path = where.nodePath.std_string();
    const std::string valueName = where.valueName.std_string();
    // An empty path means a value directly under the root: "B" at path "A" gives "A.B", without a
    // path just "B".
    const std::string setting = path.empty() ? valueName : path + "." + valueName;
    oxa::objptr_t<oxa::IStorage> node;
    oxa::types::variant_t value;
    // Failures are ignored here, because the value only serves the report. If it cannot be
    // fetched, the variant stays as constructed.
    if (OXA_SUCCEEDED(location->GetStorage(node.TypedRef())) && node)
        node->GetValue(valueName.c_str(), value, 0);
    oxa::types::string16_t text;
    error->GetText(text);
    std::int32_t code = 0;
    error->GetCode(&code);
    OXA_TRACE_INFO(tracer, "deserialize error: " << oxa::text::Utf16ToUtf8(text) << ", code: " << code);
    std::string valueText;
    try {
        valueText = VariantToString(value);
    } catch (const std::invalid_argument&) {
        // A value of a kind without a text form (or none at all) is reported without its text.
    }
    throw ValueParseErrorException(setting, valueText);
}

oxa::any_struct_t UpdateSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                                 const vul::settings::SettingsChangeList& changes) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "oxa::any_struct_t vul::tools::UpdateSettings(oxa::IServiceLocator*, const "
                           "any_struct_t&, const vul::settings::SettingsChangeList&)");
    // Built before the current settings are serialized, so a change that does not fit fails before
    // that work is done.
    oxa::objptr_t<oxa::IStorage> changesTree = MakeNode(locator, settings.serid(), changes);
    oxa::objptr_t<oxa::IStorage> currentTree = Serialize(locator, settings);
    // A settings text replaces the nested structures and arrays instead of adding to them: array
    // elements from the text start again at item_0000. Values directly under the root that the
    // text does not name keep their current state.
    if (changes.fromSettingsText)
        RemoveChildren(currentTree.get());
    // The direction matters: the changes go into the current tree, so that they win over the
    // current values.
    MergeStorage(changesTree.get(), currentTree.get());
    return Deserialize(locator, currentTree);
}

result_t UpdateSettings(oxa::IServiceLocator* locator, const oxa::any_struct_t& settings,
                        const vul::settings::SettingsChangeList& changes, oxa::any_struct_t& result,
                        vul::ValidationMessages& messages) {
    oxa::objptr_t<oxa::ITracer> tracer;
    oxa::GetInterfaceFrom(locator, tracer);
    OXA_TRACE_INFO(tracer, "result_t vul::tools::UpdateSettings(oxa::IServiceLocator*, const any_struct_t&, const "
                           "vul::settings::SettingsChangeList&, oxa::any_struct_t&, vul::ValidationMessages&)");
    try {
        // The caller must have set the list's serid, as LoadChangeListJson does not. The names are
        // resolved against the fields of the settings type, so a list meant for another type is
        // turned away before any lookup.
        if (settings.serid() != changes.serid) {
            OXA_TRACE_ERROR(tracer, "Expected settings type " << SerializableIdToString(settings.serid())
                                                              << " but current type is "
                                                              << SerializableIdToString(changes.serid));
            return oxa::errInvalidArgument;
        }
        const result_t validated = ValidateChangeList(changes, messages);
        if (OXA_FAILED(validated)) {
            OXA_TRACE_ERROR(tracer, oxa::detail::MakeCheckHeader(kSource, 845, "ValidateChangeList(changes, messages)",
                                                                 "OXA_SUCCEEDED(_result)")
                                        << "result = " << oxa::detail::MakeResultFormatter(validated)
                                        << "Cannot validate change list");
            return validated;
        }
        oxa::any_struct_t updated = UpdateSettings(locator, settings, changes);
        // Reached only when every step succeeded, so on failure the caller's result keeps its
        // former content.
        result.swap(updated);
        return oxa::sOk;
    } catch (const ValueParseErrorException& e) {
        OXA_TRACE_ERROR(tracer, "Cannot parse value '" << MaskedValue(e.first, e.second) << "' for setting '"
                                                        << MaskCredentials(e.first) << "'");
        // Adding a message may itself throw, for example for lack of memory; the caller still gets
        // the result code then.
        try {
            messages.AddParseError(e.second, e.first);
        } catch (...) {
        }
        return oxa::errUnspecified;
    } catch (const std::runtime_error& e) {
        OXA_TRACE_ERROR(tracer, "Cannot update settings: " << e.what());
        try {
            messages.AddError(e.what());
        } catch (...) {
        }
        return oxa::errUnspecified;
    } catch (...) {
        // Takes exceptions that are neither of the kinds above; no message is added for these,
        // only the trace line and the code.
        OXA_TRACE_ERROR(tracer, "Unexpected error");
        return oxa::errUnspecified;
    }
}

// Goes on after the first long value, so the caller gets a message for each. The length of the
// value text counts, not that of the name: 4096 passes, 4097 is refused.
result_t ValidateChangeList(const vul::settings::SettingsChangeList& changes, vul::ValidationMessages& messages) {
    result_t result = oxa::sOk;
    for (const auto& change : changes.entries) {
        if (change.second.size() > kMaxSettingsLineLength) {
            messages.Add(vul::ValidationMessages::kValueTooLong,
                         {change.first.std_string(), (boost::format("%u") % kMaxSettingsLineLength).str()});
            result = oxa::errUnspecified;
        }
    }
    return result;
}

// Lower-case hexadecimal with its prefix: 255 gives "0xff", while 0 gives plain "0", since
// showbase adds no prefix to zero. A failure while formatting yields the fixed text instead of an
// exception.
std::string SerializableIdToString(std::uint32_t id) {
    try {
        std::ostringstream out;
        out << std::hex << std::showbase << id;
        return out.str();
    } catch (...) {
        static const std::string fallback = "09e9f25f-5162-469d-af78-9cdac3fdec39";
        return fallback;
    }
}

}  // namespace vul::tools
