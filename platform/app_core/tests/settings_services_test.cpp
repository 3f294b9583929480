// The host's settings-storage services: registration, trees read from streams, the settings
// serializer's trees and errors, and the JSON storage.
#include <string>

#include <gtest/gtest.h>
#include <json/json.h>

#include "oxa/testing/recording_tracer.h"
#include "platform/app_core/allocator.h"
#include "platform/app_core/root_locator.h"
#include "platform/app_core/settings_services.h"
#include "vul_common/memory_io.h"
#include "vul_common/settings_storage.h"
#include "vul_common/tests/settings_test_support.h"

namespace app_core::standin {
namespace {

using settings_test::SettingsEnvironment;

TEST(SettingsServices, AreServedByTheRootLocatorUntilItIsCleared) {
  oxa::objptr_t<RootLocator> root(new RootLocator, false);
  oxa::objptr_t<HeapAllocator> allocator(new HeapAllocator, false);
  auto tracer = oxa::testing::RecordingTracer::Create();
  root->Register(oxa::iidAllocator, allocator.get());
  root->Register(oxa::iidTracer, tracer.get());
  // The allocator and the tracer have to be in the locator first; the empty locator at the end of
  // the test shows registration failing without them.
  ASSERT_EQ(RegisterSettingsServices(*root), 0);
  for (oxa::iid_t iid : {oxa::iidStructureDescriptorCache, oxa::iidMetaInfoProvider, oxa::iidStorageFactory,
                         oxa::iidSettingsSerializer, oxa::iidJsonSerializer}) {
    void* out = nullptr;
    ASSERT_EQ(root->GetInterface(iid, 0, &out), 0) << std::hex << iid;
    // A successful lookup hands out a reference, which the caller gives back here.
    static_cast<oxa::IObject*>(out)->Release();
  }
  root->Clear();

  oxa::objptr_t<RootLocator> empty(new RootLocator, false);
  EXPECT_LT(RegisterSettingsServices(*empty), 0);
}

TEST(SettingsServices, ATreeIsReadFromANonEmptyStream) {
  SettingsEnvironment env;
  // Covers the shapes a tree is built from: the object A and the list L both open as child
  // storages, while B is a plain value inside A.
  oxa::types::string8_t text(R"({"unique_id": 5, "A": {"B": "x"}, "L": [1, 2]})");
  oxa::objptr_t<oxa::IIO> stream;
  ASSERT_EQ(oxa::memory_io::CreateMemoryIO(&text, stream.TypedRef()), 0);
  oxa::objptr_t<oxa::IStorage> tree;
  // The name passed in counts only for an empty stream. This one has content, so the tree is
  // called "root" and "ignored" appears nowhere.
  ASSERT_EQ(vul::tools::CreateStorage(env.locator.get(), stream.get(), false, oxa::types::string8_t("ignored"),
                                      tree.TypedRef()),
            0);
  EXPECT_EQ(vul::tools::GetStorageName(tree.get()), "root");
  oxa::objptr_t<oxa::IStorage> a;
  ASSERT_EQ(tree->OpenChild("A", a.TypedRef()), 0);
  oxa::types::variant_t value;
  ASSERT_EQ(a->GetValue("B", value, 0), 0);
  EXPECT_EQ(value.get_if<oxa::types::string8_t>()->std_string(), "x");
  oxa::objptr_t<oxa::IStorage> list;
  ASSERT_EQ(tree->OpenChild("L", list.TypedRef()), 0);
  // List elements have no names of their own, so they get one from their index, padded to four
  // digits: index 1, the element 2, becomes item_0001.
  EXPECT_EQ(vul::tools::GetStorageValueName(list.get(), 1), "item_0001");

  // An empty stream gives a new tree with the name asked for; a stream that is no JSON object fails.
  oxa::types::string8_t nothing;
  oxa::objptr_t<oxa::IIO> emptyStream;
  oxa::memory_io::CreateMemoryIO(&nothing, emptyStream.TypedRef());
  ASSERT_EQ(vul::tools::CreateStorage(env.locator.get(), emptyStream.get(), false, oxa::types::string8_t("fresh"),
                                      tree.TypedRef()),
            0);
  EXPECT_EQ(vul::tools::GetStorageName(tree.get()), "fresh");
  // This is well-formed JSON whose top level is a list, so the refusal is about the shape of the
  // root and not about the syntax.
  oxa::types::string8_t bad("[1, 2]");
  oxa::objptr_t<oxa::IIO> badStream;
  oxa::memory_io::CreateMemoryIO(&bad, badStream.TypedRef());
  EXPECT_EQ(vul::tools::CreateStorage(env.locator.get(), badStream.get(), false, oxa::types::string8_t("x"),
                                      tree.TypedRef()),
            oxa::errInvalidArgument);
}

TEST(SettingsSerializer, BuildsTheStructureBackFromItsTree) {
  SettingsEnvironment env;
  const settings_test::ScanSettings scan = settings_test::SampleScan();
  oxa::objptr_t<oxa::IStorage> tree = env.NewTree();
  ASSERT_EQ(env.serializer->Serialize(env.Hold(scan, settings_test::ScanDescriptor()), tree.get(), 0, 0), 0);
  oxa::any_struct_t back;
  // No type is passed in: the serializer has to find it from the unique_id that Serialize left in
  // the tree.
  ASSERT_EQ(env.serializer->Deserialize(back, tree.get(), 0, nullptr), 0);
  const auto& r = oxa::utils::AnyptrCast<settings_test::ScanSettings>(back);
  EXPECT_EQ(r.base.traceLevel, 3u);
  EXPECT_EQ(r.small, -4);
  EXPECT_EQ(r.hidden, scan.hidden);
  EXPECT_EQ(r.rules.size(), 2u);
  EXPECT_EQ(r.rules[1].path, scan.rules[1].path);
  EXPECT_EQ(r.masks, scan.masks);
  // The structure is built with the environment's allocator, although the caller handed in an
  // empty holder.
  EXPECT_EQ(back.allocator(), env.allocator.get());
}

TEST(SettingsSerializer, ReportsWhereATreeDoesNotConvert) {
  SettingsEnvironment env;
  const settings_test::ScanSettings scan;
  oxa::objptr_t<oxa::IStorage> tree = env.NewTree();
  ASSERT_EQ(env.serializer->Serialize(env.Hold(scan, settings_test::ScanDescriptor()), tree.get(), 0, 0), 0);
  oxa::objptr_t<oxa::IStorage> scope;
  ASSERT_EQ(tree->OpenChild("Scope", scope.TypedRef()), 0);
  // Damages one value of an otherwise valid tree. The change is made through the child handle, and
  // the later failure shows that the handle refers to the tree's own node and not to a copy.
  scope->SetValue("Depth", oxa::types::variant_t("deep"), 0);

  oxa::any_struct_t back;
  oxa::objptr_t<oxa::IDeserializationError> error;
  EXPECT_LT(env.serializer->Deserialize(back, tree.get(), 0, error.TypedRef()), 0);
  // A failed conversion must not leave a half-filled structure behind.
  EXPECT_TRUE(back.empty());
  ASSERT_TRUE(error);
  oxa::objptr_t<oxa::IDeserializationErrorLocation> location;
  // The place of the error is offered through a second interface of the same error object.
  ASSERT_EQ(error.QueryInterface(location), 0);
  oxa::DeserializationErrorLocation where;
  ASSERT_EQ(location->GetLocation(where), 0);
  // The path starts below the root, so it reads "Scope" without the root's own name; the value's
  // name is kept apart from it.
  EXPECT_EQ(where.nodePath.std_string(), "Scope");
  EXPECT_EQ(where.valueName.std_string(), "Depth");
  oxa::objptr_t<oxa::IStorage> node;
  ASSERT_EQ(location->GetStorage(node.TypedRef()), 0);
  // The error refers to the very node that holds the bad value, so a caller can go on to inspect
  // it.
  EXPECT_EQ(node, scope);

  // A tree of an unknown type.
  oxa::objptr_t<oxa::IStorage> unknown = env.NewTree();
  // The tree's type is looked up by unique_id. No structure is registered under 0x1234, which
  // gives a code of its own instead of a conversion error.
  unknown->SetValue("unique_id", oxa::types::variant_t(std::uint32_t(0x1234)), 0);
  EXPECT_EQ(env.serializer->Deserialize(back, unknown.get(), 0, error.TypedRef()), oxa::errMetaInfoNotFound);
}

TEST(JsonSerializer, WritesTheCommittedTreeIntoTheStream) {
  SettingsEnvironment env;
  // Commit has to replace this text. If it stayed in front of the new content, the parse below
  // would fail.
  oxa::types::string8_t text("old content that goes");
  oxa::objptr_t<oxa::IIO> stream;
  ASSERT_EQ(oxa::memory_io::CreateMemoryIO(&text, stream.TypedRef()), 0);
  oxa::objptr_t<oxa::IStorage> storage;
  ASSERT_EQ(env.json->CreateJsonStorage(stream.get(), 0, 0, storage.TypedRef()), 0);
  const settings_test::ScanSettings scan = settings_test::SampleScan();
  // The checks below depend on these flags. Json::Value compares types as well as contents, so "9"
  // or "false" written as strings would not match, and unique_id has to be absent.
  ASSERT_EQ(env.serializer->Serialize(env.Hold(scan, settings_test::ScanDescriptor()), storage.get(),
                                      oxa::serializeTypedValues | oxa::serializeNoIds, 0),
            0);
  ASSERT_EQ(storage->Commit(), 0);
  // The stream was created over text, so the committed JSON is read straight from that string.
  Json::Value written;
  Json::Reader reader;
  ASSERT_TRUE(reader.parse(text.std_string(), written, false)) << text.std_string();
  EXPECT_EQ(written["Enabled"], Json::Value(false));
  EXPECT_EQ(written["Level"], Json::Value(9));
  EXPECT_EQ(written["Scope"]["Path"], Json::Value("/home"));
  EXPECT_EQ(written["Masks"]["item_0001"], Json::Value("*.tmp"));
  EXPECT_FALSE(written.isMember("unique_id"));
}

}  // namespace
}  // namespace app_core::standin
