// Settings structures with their descriptors, and a service locator that serves the framework's
// settings-storage services (the stand-in host's), for the tests of the settings tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "oxa/any_struct.h"
#include "oxa/string.h"
#include "oxa/struct_registry.h"
#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/vector.h"
#include "platform/app_core/json_serializer.h"
#include "platform/app_core/settings_serializer.h"
#include "platform/app_core/storage_factory.h"
#include "vul_common/settings_change_list.h"
#include "vul_common/storage_interfaces.h"

namespace settings_test {

// A change list's entries as plain (name, value) pairs, for comparing with expected tables.
typedef std::vector<std::pair<std::string, std::string>> Entries;

// Order and duplicates are kept, so comparing with a table also checks the order in which entries
// were read. The list's serid and fromSettingsText are not carried over, so tests check those
// separately.
inline Entries EntriesOf(const vul::settings::SettingsChangeList& list) {
    Entries entries;
    for (const auto& entry : list.entries)
        entries.emplace_back(entry.first.std_string(), entry.second.std_string());
    return entries;
}

namespace ft = oxa::field_types;

// A structure field.
struct Scope {
    // ScanDescriptor names the type of its "Scope" field by this number, so the descriptor
    // registered under it must describe this structure.
    static constexpr oxa::types::serid_t serid = 0x5E770010;
    oxa::types::string16_t path;
    std::int32_t depth = 3;
};

// The element of an array of structures.
struct Rule {
    static constexpr oxa::types::serid_t serid = 0x5E770011;
    oxa::types::string16_t path;
    std::uint32_t mode = 0;
};

// A base structure: its fields belong to the structure that derives from it.
struct BaseSettings {
    static constexpr oxa::types::serid_t serid = 0x5E770012;
    std::uint32_t traceLevel = 2;  // setting "TraceLevel", written by the names of its enumeration
};

// The base is an ordinary member that ScanDescriptor marks as a base structure. Its TraceLevel
// therefore appears among the top-level settings and not under a name of its own.
struct ScanSettings {
    static constexpr oxa::types::serid_t serid = 0x5E770013;
    BaseSettings base;
    bool enabled = true;  // setting "Enabled", a Yes/No value
    std::int32_t level = 5;
    std::int16_t small = 0;
    std::uint8_t tiny = 7;
    double ratio = 0.5;
    oxa::types::string16_t name;
    oxa::types::string8_t hidden;  // "nodisplay_Hidden"
    Scope scope;
    oxa::types::vector_t<Rule> rules;
    // An array of plain strings is written differently from an array of structures. In INI text
    // its elements are keys such as Masks.item_0000, while each element of rules gets a section.
    oxa::types::vector_t<oxa::types::string16_t> masks;
};

// A settings structure whose array fields take their values as Base64 text.
struct BlobSettings {
    static constexpr oxa::types::serid_t serid = 0xF3D53CC4;
    oxa::types::vector_t<std::uint8_t> data;
    std::int32_t count = 0;
    std::uint32_t passwordAge = 0;  // a setting whose name speaks of a password
};

// Ends every field table here, marked by its flags. A new field must go before it, because a walk
// that stops at this entry would not see anything placed after it.
constexpr oxa::detail::field_descriptor kEnd{0, nullptr, oxa::detail::fieldFlagsEnd, nullptr, 0};

// Both the table and the descriptor are function-local statics. They are built on the first call
// and keep their addresses until the program ends, so a registry can hold the returned pointer. As
// the function is inline, all translation units share one copy.
inline const oxa::detail::structure_descriptor* ScopeDescriptor() {
    static const oxa::detail::field_descriptor fields[] = {
        {ft::string16, "Path", 0, nullptr, offsetof(Scope, path)},
        {ft::int32, "Depth", 0, nullptr, offsetof(Scope, depth)},
        kEnd,
    };
    static const auto descriptor = oxa::MakeStructureDescriptor<Scope>(Scope::serid, "settings_test::Scope", fields);
    return &descriptor;
}

// Offsets come from offsetof, so members may be reordered freely, but the type tag of an entry
// must be changed by hand together with the C++ type of its member.
inline const oxa::detail::structure_descriptor* RuleDescriptor() {
    static const oxa::detail::field_descriptor fields[] = {
        {ft::string16, "Path", 0, nullptr, offsetof(Rule, path)},
        {ft::uint32, "Mode", 0, nullptr, offsetof(Rule, mode)},
        kEnd,
    };
    static const auto descriptor = oxa::MakeStructureDescriptor<Rule>(Rule::serid, "settings_test::Rule", fields);
    return &descriptor;
}

// The base needs a descriptor of its own because ScanDescriptor refers to it only by serid.
inline const oxa::detail::structure_descriptor* BaseDescriptor() {
    static const oxa::detail::field_descriptor fields[] = {
        {ft::uint32, "TraceLevel", 0, nullptr, offsetof(BaseSettings, traceLevel)},
        kEnd,
    };
    static const auto descriptor =
        oxa::MakeStructureDescriptor<BaseSettings>(BaseSettings::serid, "settings_test::BaseSettings", fields);
    return &descriptor;
}

inline const oxa::detail::structure_descriptor* ScanDescriptor() {
    // A field of a structure type has that structure's serid where others have a built-in type
    // tag, and an array has its element's type plus fieldFlagArray. The base entry has an empty
    // name because its fields are named directly under the owner. Plain values are written to INI
    // text in the order of this table, so reordering it changes the text that the writer's test
    // expects.
    static const oxa::detail::field_descriptor fields[] = {
        {BaseSettings::serid, "", oxa::detail::fieldFlagBaseStructure, nullptr, offsetof(ScanSettings, base)},
        {ft::boolean, "Enabled", 0, nullptr, offsetof(ScanSettings, enabled)},
        {ft::int32, "Level", 0, nullptr, offsetof(ScanSettings, level)},
        {ft::int16, "Small", 0, nullptr, offsetof(ScanSettings, small)},
        {ft::uint8, "Tiny", 0, nullptr, offsetof(ScanSettings, tiny)},
        {ft::float64, "Ratio", 0, nullptr, offsetof(ScanSettings, ratio)},
        {ft::string16, "Name", 0, nullptr, offsetof(ScanSettings, name)},
        {ft::string8, "nodisplay_Hidden", 0, nullptr, offsetof(ScanSettings, hidden)},
        {Scope::serid, "Scope", 0, nullptr, offsetof(ScanSettings, scope)},
        {Rule::serid, "Rules", oxa::fieldFlagArray, nullptr, offsetof(ScanSettings, rules)},
        {ft::string16, "Masks", oxa::fieldFlagArray, nullptr, offsetof(ScanSettings, masks)},
        kEnd,
    };
    static const auto descriptor =
        oxa::MakeStructureDescriptor<ScanSettings>(ScanSettings::serid, "settings_test::ScanSettings", fields);
    return &descriptor;
}

inline const oxa::detail::structure_descriptor* BlobDescriptor() {
    static const oxa::detail::field_descriptor fields[] = {
        {ft::uint8, "Data", oxa::fieldFlagArray, nullptr, offsetof(BlobSettings, data)},
        {ft::int32, "Count", 0, nullptr, offsetof(BlobSettings, count)},
        {ft::uint32, "PasswordAge", 0, nullptr, offsetof(BlobSettings, passwordAge)},
        kEnd,
    };
    static const auto descriptor =
        oxa::MakeStructureDescriptor<BlobSettings>(BlobSettings::serid, "settings_test::BlobSettings", fields);
    return &descriptor;
}

// Most values differ from the defaults, so output that shows defaults is noticed; tiny and ratio
// keep 7 and 0.5. Trace level 3 is written as "MediumDetailed". Two rules and two masks show the
// numbering item_0000, item_0001.
inline ScanSettings SampleScan() {
    ScanSettings s;
    s.base.traceLevel = 3;
    s.enabled = false;
    s.level = 9;
    s.small = -4;
    s.name = oxa::types::string16_t(u"Full scan");
    // Filled on purpose: when the field is missing from the output, the cause is its "nodisplay_"
    // name and not an empty value.
    s.hidden = oxa::types::string8_t("internal");
    s.scope.path = oxa::types::string16_t(u"/home");
    s.scope.depth = 2;
    Rule first;
    first.path = oxa::types::string16_t(u"/tmp");
    first.mode = 1;
    Rule second;
    second.path = oxa::types::string16_t(u"/var");
    second.mode = 2;
    s.rules.push_back(first);
    s.rules.push_back(second);
    s.masks.push_back(oxa::types::string16_t(u"*.log"));
    s.masks.push_back(oxa::types::string16_t(u"*.tmp"));
    return s;
}

// A locator with an allocator, a recording tracer, the descriptor registry holding the structures
// above, the storage factory and the settings and JSON serializers.
class SettingsEnvironment {
public:
    typedef oxa::Object<oxa::StructureDescriptorRegistry, oxa::LocatorObjectFactory> Registry;

    // The order matters. The allocator and tracer are registered before the registry is created
    // from the locator, and the registry must be attached before the serializer is given a pointer
    // to it.
    SettingsEnvironment()
        : allocator(oxa::testing::CountingAllocator::Create()),
          tracer(oxa::testing::RecordingTracer::Create()),
          locator(oxa::testing::MapServiceLocator::Create()) {
        locator->Register<oxa::IAllocator>(allocator.get());
        locator->Register<oxa::ITracer>(tracer.get());
        Registry* created = nullptr;
        oxa::CreateStructureDescriptorRegistry(locator.get(), &created);
        registry.Attach(created);
        // Structures refer to each other by serid, so the nested and base ones are registered
        // along with ScanSettings, or a lookup from its fields would find nothing.
        for (auto* d : {ScopeDescriptor(), RuleDescriptor(), BaseDescriptor(), ScanDescriptor(), BlobDescriptor()})
            registry->Register(d);
        // One registry object serves two interfaces. Each cast picks the pointer for the interface
        // it is registered under, as the two need not have the same address.
        locator->Register<oxa::IStructureDescriptorCache>(static_cast<oxa::IStructureDescriptorCache*>(registry.get()));
        locator->Register<oxa::IMetaInfoProvider>(static_cast<oxa::IMetaInfoProvider*>(registry.get()));
        factory.Attach(new app_core::standin::StorageFactory);
        serializer.Attach(new app_core::standin::SettingsSerializer(registry.get(), allocator.get()));
        json.Attach(new app_core::standin::JsonSerializer);
        locator->Register<oxa::IStorageFactory>(factory.get());
        locator->Register<oxa::ISettingsSerializer>(serializer.get());
        locator->Register<oxa::IJsonSerializer>(json.get());
    }
    // Clearing first lets the locator drop its entries while all the services still exist. Members
    // are destroyed in reverse order of declaration, so without this json, serializer, factory and
    // registry would let go of theirs before the locator did.
    ~SettingsEnvironment() { locator->Clear(); }

    // Nothing here checks that T is the structure the descriptor describes. The caller must pass a
    // matching pair, since field offsets are applied to the address of the value.
    template <class T>
    oxa::any_struct_t Hold(const T& value, const oxa::detail::structure_descriptor* descriptor) const {
        return oxa::any_struct_t(&value, descriptor, allocator.get());
    }

    // An empty tree from the factory.
    oxa::objptr_t<oxa::IStorage> NewTree(const char* rootName = "root") const {
        oxa::objptr_t<oxa::IStorage> tree;
        factory->CreateStorage(nullptr, rootName, tree.TypedRef());
        return tree;
    }

    // Looks for the part inside each message separately, so text spread over two messages is not
    // found. The search covers everything recorded since the tracer was last cleared, which lets a
    // negative check speak for a whole test.
    bool Traced(const std::string& part) const {
        for (const std::string& text : tracer->Texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Declared first and so destroyed last, after the services that were created with it.
    oxa::objptr_t<oxa::testing::CountingAllocator> allocator;
    oxa::objptr_t<oxa::testing::RecordingTracer> tracer;
    oxa::objptr_t<oxa::testing::MapServiceLocator> locator;
    oxa::objptr_t<Registry> registry;
    oxa::objptr_t<app_core::standin::StorageFactory> factory;
    oxa::objptr_t<app_core::standin::SettingsSerializer> serializer;
    oxa::objptr_t<app_core::standin::JsonSerializer> json;
};

}  // namespace settings_test
