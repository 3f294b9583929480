// The storage filter: which nodes and values of which patterns reach the wrapped tree.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "vul_common/settings_storage.h"
#include "vul_common/storage_filter.h"
#include "vul_common/tests/settings_test_support.h"

namespace {

using settings_test::SettingsEnvironment;
using vul::tools::storage_filter::PatternList;

// Converts plain literals into the list type the filter takes, keeping their order.
PatternList Patterns(const std::vector<std::string>& texts) {
    PatternList patterns;
    for (const std::string& text : texts)
        patterns.push_back(oxa::types::string8_t(text));
    return patterns;
}

// Every node (with a trailing "/") and value of the tree by dotted path.
void Collect(oxa::IStorage* node, const std::string& prefix, std::set<std::string>& out) {
    // Values are stored as "a.b" and nodes as "a.b/", so a node and a value with the same name
    // stay distinct in the set.
    for (std::uint32_t i = 0; i < vul::tools::GetStorageValueCount(node); ++i)
        out.insert(prefix + vul::tools::GetStorageValueName(node, i));
    for (std::uint32_t i = 0; i < vul::tools::GetStorageChildCount(node); ++i) {
        oxa::objptr_t<oxa::IStorage> child;
        node->GetChild(i, child.TypedRef());
        const std::string path = prefix + vul::tools::GetStorageName(child.get());
        out.insert(path + "/");
        // The dot is added only for the descent: node x gives "x/", its child y gives "x.y/" and
        // the value z in that gives "x.y.z".
        Collect(child.get(), path + ".", out);
    }
}

// Writes each dotted path as nodes and a final value through a filter with the patterns.
std::set<std::string> WriteThrough(const std::vector<std::string>& patterns, const std::vector<std::string>& paths) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> wrapped = env.NewTree();
    oxa::objptr_t<oxa::IStorage> filter;
    // EXPECT is used here because ASSERT returns without a value and so cannot stand in a function
    // that returns a set.
    EXPECT_EQ(vul::tools::storage_filter::CreateStorageFilter(Patterns(patterns), wrapped.get(), filter.TypedRef()), 0);
    for (const std::string& path : paths) {
        oxa::objptr_t<oxa::IStorage> node = filter;
        std::size_t start = 0;
        // Each dot ends one node name, and what follows the last dot is the value name. For
        // "x.y.z" the loop creates x and then y, leaving start at 4, so "z" is set on y. "top" has
        // no dot and is set on the filter itself.
        for (std::size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
            oxa::objptr_t<oxa::IStorage> child;
            EXPECT_EQ(node->CreateChild(path.substr(start, dot - start).c_str(), child.TypedRef()), 0);
            node = child;
            start = dot + 1;
        }
        // Zero is expected for dropped values too: the filter reports success whether or not the
        // value reaches the wrapped tree.
        EXPECT_EQ(node->SetValue(path.substr(start).c_str(), oxa::types::variant_t(u"v"), 0), 0);
    }
    EXPECT_EQ(filter->Commit(), 0);
    std::set<std::string> written;
    // Reads the wrapped tree and not the filter, which refuses reads.
    Collect(wrapped.get(), "", written);
    return written;
}

// Gives "*", "*.*" and so on up to ten stars. The deepest path tested has three levels, so the
// list covers it whole.
std::vector<std::string> TenLevels() {
    std::vector<std::string> patterns;
    std::string pattern = "*";
    for (int i = 0; i < 10; ++i, pattern += ".*")
        patterns.push_back(pattern);
    return patterns;
}

TEST(StorageFilter, LetsThroughWhatThePatternsSelect) {
    const std::vector<std::string> paths = {"top", "a.b", "a.c", "x.y.z"};
    // A pattern that ends at a node passes everything below it: "a" lets through a.b and a.c, and
    // "x.y" lets through x.y.z. Empty parts are skipped, so "..a.b" acts as "a.b". No patterns at
    // all let nothing through. With "*.x" the value top is dropped as well, because the star there
    // still needs an x below it.
    const std::vector<std::pair<std::vector<std::string>, std::set<std::string>>> cases = {
        {{"a.b"}, {"a/", "a.b"}},
        {{"*", "a.b"}, {"top", "a/", "a.b", "a.c", "x/", "x.y/", "x.y.z"}},
        {{"*.x", "a.y"}, {}},
        {{}, {}},
        {{"a"}, {"a/", "a.b", "a.c"}},
        {{"x.y"}, {"x/", "x.y/", "x.y.z"}},
        {{"..a.b"}, {"a/", "a.b"}},
        {TenLevels(), {"top", "a/", "a.b", "a.c", "x/", "x.y/", "x.y.z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteThrough(c.first, paths), c.second) << (c.first.empty() ? "(none)" : c.first[0]);
}

// a.y is dropped although the second pattern spells it out, and b.x passes although no pattern
// names b.
TEST(StorageFilter, AStarDecidesAloneAtItsLevel) {
    // In node a only x passes: "*" decides at the top level and has only the child x.
    EXPECT_EQ(WriteThrough({"*.x", "a.y"}, {"a.x", "a.y", "b.x"}), (std::set<std::string>{"a/", "a.x", "b/", "b.x"}));
}

TEST(StorageFilter, NodesAreMadeOnlyWhenSomethingBelowPasses) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> wrapped = env.NewTree();
    oxa::objptr_t<oxa::IStorage> filter;
    ASSERT_EQ(vul::tools::storage_filter::CreateStorageFilter(Patterns({"a.b"}), wrapped.get(), filter.TypedRef()), 0);
    oxa::objptr_t<oxa::IStorage> a;
    // Succeeds without touching the wrapped tree; the filter only remembers the node until a value
    // below it passes.
    ASSERT_EQ(filter->CreateChild("a", a.TypedRef()), 0);
    EXPECT_EQ(vul::tools::GetStorageChildCount(wrapped.get()), 0u);
    a->SetValue("c", oxa::types::variant_t(u"dropped"), 0);
    EXPECT_EQ(vul::tools::GetStorageChildCount(wrapped.get()), 0u);
    // The first accepted value makes the missing node a in the wrapped tree, so the count goes
    // from 0 to 1.
    a->SetValue("b", oxa::types::variant_t(u"kept"), 0);
    EXPECT_EQ(vul::tools::GetStorageChildCount(wrapped.get()), 1u);
}

TEST(StorageFilter, IsWriteOnly) {
    SettingsEnvironment env;
    oxa::objptr_t<oxa::IStorage> wrapped = env.NewTree();
    oxa::objptr_t<oxa::IStorage> filter;
    ASSERT_EQ(vul::tools::storage_filter::CreateStorageFilter(Patterns({"*"}), wrapped.get(), filter.TypedRef()), 0);
    oxa::objptr_t<oxa::IStorage> child;
    EXPECT_EQ(filter->OpenChild("a", child.TypedRef()), oxa::errNotSupported);
    oxa::types::variant_t value;
    EXPECT_EQ(filter->GetValue("a", value, 0), oxa::errNotSupported);
    std::uint32_t count = 0;
    EXPECT_EQ(filter->GetChildCount(&count), oxa::errNotSupported);
    std::size_t size = 0;
    EXPECT_EQ(filter->GetName(nullptr, &size), oxa::errNotSupported);
    // A non-null start value shows that a failed QueryInterface clears the output itself.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(filter->QueryInterface(oxa::iidIO, &out), oxa::errInterfaceNotSupported);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(filter->QueryInterface(oxa::iidStorage, &out), 0);
    // A successful QueryInterface hands out a reference, which has to be given back through the
    // same interface type.
    static_cast<oxa::IStorage*>(out)->Release();
}

TEST(StorageFilter, ChildFiltersKeepTheirParentsAlive) {
    SettingsEnvironment env;
    // Taken before the first filter exists, so that later differences show how many filter objects
    // are alive.
    const std::int32_t before = oxa::GetModuleObjectCount();
    oxa::objptr_t<oxa::IStorage> wrapped = env.NewTree();
    oxa::objptr_t<oxa::IStorage> leaf;
    {
        oxa::objptr_t<oxa::IStorage> filter;
        ASSERT_EQ(
            vul::tools::storage_filter::CreateStorageFilter(Patterns({"a.b.c"}), wrapped.get(), filter.TypedRef()), 0);
        oxa::objptr_t<oxa::IStorage> a;
        filter->CreateChild("a", a.TypedRef());
        a->CreateChild("b", leaf.TypedRef());
        // The three objects are the root filter, a and b. The wrapped tree was also made after the
        // first reading, yet adds nothing to the count.
        EXPECT_EQ(oxa::GetModuleObjectCount(), before + 3);
    }
    // The root and a are gone from the caller, yet b still reaches the pattern tree through them.
    EXPECT_EQ(leaf->SetValue("c", oxa::types::variant_t(u"v"), 0), 0);
    oxa::objptr_t<oxa::IStorage> a;
    ASSERT_EQ(wrapped->OpenChild("a", a.TypedRef()), 0);
    // Dropping b releases a, which in turn releases the root. The wrapped tree and its node a are
    // still held when the count is back at its start.
    leaf = nullptr;
    EXPECT_EQ(oxa::GetModuleObjectCount(), before);
}

}  // namespace
