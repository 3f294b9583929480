// The service-manager initializer: the configuration record it hands to the infrastructure loader,
// its tear-down order, and the legacy framework's start-up with its failure table.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/test_object.h"
#include "oxa/text.h"
#include "platform/include/app_core/groot_provider.h"
#include "platform/include/app_core/infrastructure_loader.h"
#include "platform/include/app_core/legacy_framework_config.h"
#include "platform/include/app_core/service_manager_config.h"
#include "vul_common/scoped_service_manager_initializer.h"

namespace {

using app_core::loader::IApplicationInfrastructureLoader;
using oxa::types::string16_t;

// The interfaces carry UTF-16 text; converting it to UTF-8 lets the tests compare with plain
// literals.
std::string U8(const string16_t& text) { return oxa::text::Utf16ToUtf8(text); }

// What the loader saw of a configuration record while it was alive.
struct SeenServiceConfig {
  std::string servicesModulePath, storageModulePath, cacheDirectory, basesDirectory, reserved256,
      settingsStoragePath, dataStoragePath, reserved480;
  // They start as true so that the test expecting false can't pass on a record that was never
  // filled.
  bool saveSettings = true, saveData = true;
  std::vector<std::pair<std::string, int>> manifests;
  std::uint32_t flags = 0;
  std::int32_t reserved96 = 0;
  // Seven fields of the record are gathered here; the eighth element is filled with zero, so one
  // loop can check the whole array.
  std::uint64_t reserved[8] = {};
  std::size_t reserved120Size = 0;
};

// The start values -1 and true are the opposite of what the tests expect, so a start call that
// never came is noticed.
struct SeenLegacyConfig {
  std::string loaderModulePath, paramsModuleFile;
  std::int32_t reserved96 = -1;
  bool extraPresent = true;
  std::string pluginsPath;  // OV_PLUGINS_PATH at the time of the call
};

// Hands out the address of its own member as the root. It writes to a log that belongs to the
// loader, which puts calls on both objects into one sequence.
class FakeGrootProvider : public oxa::testing::TestObject<IGrootProvider> {
 public:
  result_t GetRoot(void** root) override {
    log->push_back("GetRoot");
    // The output is written on success alone, so a failing answer leaves the caller's pointer as
    // it was.
    if (OXA_SUCCEEDED(answer)) *root = &rootObject;
    return answer;
  }
  // Not owned, and it has to be set before GetRoot is called, since it is used without a null
  // check.
  std::vector<std::string>* log = nullptr;
  result_t answer = oxa::sOk;
  int rootObject = 0;
};

// Notes every start and stop, copies what it was given, then returns the answer the test prepared.
// A call is logged even when it is made to fail, so the log shows attempts and not successes.
class FakeInfrastructureLoader : public oxa::testing::TestObject<IApplicationInfrastructureLoader> {
 public:
  result_t GetRootServiceLocator(oxa::IServiceLocator**) override { return oxa::errNotImplemented; }
  result_t StartLegacyFramework(const app_core::loader::LegacyFrameworkConfig* c) override {
    log.push_back("StartLegacyFramework");
    legacy.loaderModulePath = U8(c->loaderModulePath);
    legacy.paramsModuleFile = U8(c->paramsModuleFile);
    legacy.reserved96 = c->reserved96;
    legacy.extraPresent = c->extra.has_value();
    // The variable is read during the call because the framework would see it at this moment.
    // getenv gives null for an unset variable, from which no std::string may be built.
    const char* path = std::getenv("OV_PLUGINS_PATH");
    legacy.pluginsPath = path ? path : "(unset)";
    return startLegacyAnswer;
  }
  result_t StopLegacyFramework() override {
    log.push_back("StopLegacyFramework");
    return oxa::sOk;
  }
  result_t Reserved6() override { return oxa::errNotImplemented; }
  result_t Reserved7() override { return oxa::errNotImplemented; }
  // The record is copied field by field and the pointer isn't kept, so the tests can look at the
  // values after the caller's record has gone.
  result_t StartServiceManager(const app_core::loader::ServiceManagerConfig* c) override {
    log.push_back("StartServiceManager");
    seen.servicesModulePath = U8(c->servicesModulePath);
    seen.storageModulePath = U8(c->storageModulePath);
    seen.cacheDirectory = U8(c->cacheDirectory);
    seen.basesDirectory = U8(c->basesDirectory);
    seen.reserved256 = U8(c->reserved256);
    seen.settingsStoragePath = U8(c->settingsStoragePath);
    seen.dataStoragePath = U8(c->dataStoragePath);
    seen.reserved480 = U8(c->reserved480);
    seen.saveSettings = c->saveSettings;
    seen.saveData = c->saveData;
    // Entries are added to those already present, so a second start on the same fake would leave
    // two; the table test therefore takes a new loader per row.
    for (const auto& m : c->manifests) seen.manifests.emplace_back(U8(m.path), m.kind);
    seen.flags = c->flags;
    seen.reserved96 = c->reserved96;
    // The trailing 0 pads the seven fields to the eight elements of the destination.
    const std::uint64_t values[] = {c->reserved104, c->reserved112, c->reserved152, c->reserved456,
                                    c->reserved464, c->reserved472, c->reserved528, 0};
    std::copy(std::begin(values), std::end(values), seen.reserved);
    seen.reserved120Size = c->reserved120.size();
    return startServiceManagerAnswer;
  }
  result_t StopServiceManager() override {
    log.push_back("StopServiceManager");
    return oxa::sOk;
  }

  std::vector<std::string> log;
  SeenServiceConfig seen;
  SeenLegacyConfig legacy;
  result_t startLegacyAnswer = oxa::sOk;
  result_t startServiceManagerAnswer = oxa::sOk;
};

// The arguments with which the application starts the service manager.
struct InitArgs {
  // A test changes the one argument it is about and leaves the rest at these values.
  bool extendedFlags = false;
  string16_t settingsFile = u"mivo-gui_settings.vdat";
  string16_t dataFile = u"mivo-gui_storage.vdat";
  string16_t manifest = u"mivo_gui.smf";
  string16_t libDirectory = u"/opt/orvane/mivo/lib64/";
  string16_t storageDirectory = u"/var/opt/orvane/mivo/private/storage/vdat-user/";
  string16_t basesDirectory;
  string16_t cacheDirectory;
  // The record's own default is true, so false here shows that the argument really is passed on.
  bool saveSettings = false;
  bool saveData = false;
};

class ServiceManagerInitializerTest : public ::testing::Test {
 protected:
  // The root provider is prepared but not registered: tests that start the framework successfully
  // add it to the locator themselves.
  void SetUp() override {
    locator = oxa::testing::MapServiceLocator::Create();
    tracer = oxa::testing::RecordingTracer::Create();
    locator->Register<oxa::ITracer>(tracer.get());
    // Loader and provider share one log, so their relative order can be compared as a single list.
    provider.log = &loader.log;
  }
  // The locator holds a reference to the provider, which is destroyed before it because members go
  // in reverse order. Clearing first drops that reference while the provider still exists.
  void TearDown() override { locator->Clear(); }

  // Many neighbouring parameters have the same string type, so the compiler would not notice two
  // of them swapped. Keeping the order in this helper limits where that can happen.
  result_t Init(vul::ScopedServiceManagerInitializer& initializer, const InitArgs& a = InitArgs()) {
    return initializer.Init(locator.get(), &loader, a.extendedFlags, a.settingsFile, a.dataFile, a.manifest,
                            a.libDirectory, a.storageDirectory, a.basesDirectory, a.cacheDirectory, a.saveSettings,
                            a.saveData);
  }

  oxa::objptr_t<oxa::testing::MapServiceLocator> locator;
  oxa::objptr_t<oxa::testing::RecordingTracer> tracer;
  FakeInfrastructureLoader loader;
  FakeGrootProvider provider;
};

TEST_F(ServiceManagerInitializerTest, TheApplicationsCallReachesTheLoaderWithTheseValues) {
  {
    // With false the legacy framework is left out. The inner block ends the initializer's life
    // before the log is compared, because its destructor makes the stop call.
    vul::ScopedServiceManagerInitializer initializer(false);
    ASSERT_EQ(Init(initializer), oxa::sOk);
    const SeenServiceConfig& c = loader.seen;
    // The module name gains the prefix "lib" and the suffix ".so", while the manifest name below
    // is joined to the same folder unchanged.
    EXPECT_EQ(c.servicesModulePath, "/opt/orvane/mivo/lib64/libquorin_services.so");
    EXPECT_EQ(c.storageModulePath, "/opt/orvane/mivo/lib64/libkey_value_storage.so");
    EXPECT_EQ(c.settingsStoragePath, "/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_settings.vdat");
    EXPECT_EQ(c.dataStoragePath, "/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_storage.vdat");
    ASSERT_EQ(c.manifests.size(), 1u);
    EXPECT_EQ(c.manifests[0].first, "/opt/orvane/mivo/lib64/mivo_gui.smf");
    EXPECT_EQ(c.manifests[0].second, 0);
    EXPECT_EQ(c.flags, 2u);
    // The record's defaults are true; the application's false arrives as false.
    EXPECT_FALSE(c.saveSettings);
    EXPECT_FALSE(c.saveData);
    EXPECT_EQ(c.basesDirectory, "");
    EXPECT_EQ(c.cacheDirectory, "");
    // The fields the program does not interpret keep their values.
    EXPECT_EQ(c.reserved96, 1);
    for (std::uint64_t value : c.reserved) EXPECT_EQ(value, 0u);
    EXPECT_EQ(c.reserved120Size, 0u);
    EXPECT_EQ(c.reserved256, "");
    EXPECT_EQ(c.reserved480, "");
  }
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartServiceManager", "StopServiceManager"}));
  // The tracer asked for the failure trace is given back.
  EXPECT_EQ(tracer->RefCount(), 2u);  // ours and the locator's
}

TEST_F(ServiceManagerInitializerTest, FoldersAndNamesAreJoinedWithOneSlash) {
  // The rows cover folders without and with a final slash, an empty folder and an empty file name.
  // An empty folder gives the bare name, since a leading slash would point to the root directory.
  // An empty file name gives "/var/st" with no slash added.
  struct Case {
    const char16_t* lib;
    const char16_t* storage;
    const char16_t* settingsFile;
    const char16_t* bases;
    const char16_t* cache;
    const char* services;
    const char* manifest;
    const char* settingsPath;
  } cases[] = {
      {u"/opt/orvane/mivo/lib64", u"/var/st", u"s.vdat", u"/b", u"/c", "/opt/orvane/mivo/lib64/libquorin_services.so",
       "/opt/orvane/mivo/lib64/mivo_gui.smf", "/var/st/s.vdat"},
      {u"/opt/orvane/mivo/lib64/", u"/var/st/", u"s.vdat", u"", u"", "/opt/orvane/mivo/lib64/libquorin_services.so",
       "/opt/orvane/mivo/lib64/mivo_gui.smf", "/var/st/s.vdat"},
      {u"", u"", u"s.vdat", u"", u"", "libquorin_services.so", "mivo_gui.smf", "s.vdat"},
      {u"/l", u"/var/st", u"", u"", u"", "/l/libquorin_services.so", "/l/mivo_gui.smf", "/var/st"},
  };
  for (const Case& k : cases) {
    // Declared before the initializer, so it is destroyed after it; the initializer's destructor
    // still calls this loader to stop the service manager.
    FakeInfrastructureLoader fresh;
    InitArgs a;
    a.libDirectory = k.lib;
    a.storageDirectory = k.storage;
    a.settingsFile = k.settingsFile;
    a.basesDirectory = k.bases;
    a.cacheDirectory = k.cache;
    vul::ScopedServiceManagerInitializer initializer(false);
    // Called directly because the helper passes the fixture's loader, while each row needs its
    // own.
    ASSERT_EQ(initializer.Init(locator.get(), &fresh, false, a.settingsFile, a.dataFile, a.manifest, a.libDirectory,
                               a.storageDirectory, a.basesDirectory, a.cacheDirectory, true, true),
              oxa::sOk);
    SCOPED_TRACE(k.services);
    EXPECT_EQ(fresh.seen.servicesModulePath, k.services);
    ASSERT_EQ(fresh.seen.manifests.size(), 1u);
    EXPECT_EQ(fresh.seen.manifests[0].first, k.manifest);
    EXPECT_EQ(fresh.seen.settingsStoragePath, k.settingsPath);
    // These two folders aren't joined with anything and have to arrive exactly as given, so "/b"
    // gains no slash.
    EXPECT_EQ(fresh.seen.basesDirectory, U8(a.basesDirectory));
    EXPECT_EQ(fresh.seen.cacheDirectory, U8(a.cacheDirectory));
    EXPECT_TRUE(fresh.seen.saveSettings);
    EXPECT_TRUE(fresh.seen.saveData);
  }
}

TEST_F(ServiceManagerInitializerTest, ExtendedFlagsGiveFourteen) {
  InitArgs a;
  a.extendedFlags = true;
  vul::ScopedServiceManagerInitializer initializer(false);
  ASSERT_EQ(Init(initializer, a), oxa::sOk);
  // 14 is 2 + 4 + 8: the ordinary value 2 is kept and two more bits are added.
  EXPECT_EQ(loader.seen.flags, 14u);
}

// Nothing was started, so the destructor must not stop anything; the log ends with the failed
// attempt.
TEST_F(ServiceManagerInitializerTest, AFailedStartIsReturnedAndNeverStopped) {
  loader.startServiceManagerAnswer = oxa::errInvalidArgument;
  {
    vul::ScopedServiceManagerInitializer initializer(false);
    EXPECT_EQ(Init(initializer), oxa::errInvalidArgument);
    // The caller traces the failure; the initializer does not.
    EXPECT_TRUE(tracer->Texts().empty());
  }
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartServiceManager"}));
}

// Success is judged by the sign of the result and not by equality with sOk. The 1 is handed back
// unchanged and still obliges the destructor to stop the service manager.
TEST_F(ServiceManagerInitializerTest, APositiveStartResultIsASuccess) {
  loader.startServiceManagerAnswer = 1;
  {
    vul::ScopedServiceManagerInitializer initializer(false);
    EXPECT_EQ(Init(initializer), 1);
  }
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartServiceManager", "StopServiceManager"}));
}

// Even with the framework requested, construction alone takes no reference to a loader and leaves
// nothing to undo.
TEST_F(ServiceManagerInitializerTest, DestructionWithoutInitCallsNothing) {
  { vul::ScopedServiceManagerInitializer initializer(true); }
  EXPECT_TRUE(loader.log.empty());
  EXPECT_EQ(loader.RefCount(), 0u);
}

TEST_F(ServiceManagerInitializerTest, WithTelvarTheServiceManagerStopsBeforeTheFramework) {
  // Without this entry the framework start would fail at the provider lookup, before the service
  // manager's turn.
  locator->Register<IGrootProvider>(&provider);
  {
    vul::ScopedServiceManagerInitializer initializer(true);
    ASSERT_EQ(Init(initializer), oxa::sOk);
    // The framework and its root have to be ready before the service manager starts.
    EXPECT_EQ(loader.log,
              (std::vector<std::string>{"StartLegacyFramework", "GetRoot", "StartServiceManager"}));
    // The global receives exactly the pointer that GetRoot wrote, not a copy of the object.
    EXPECT_EQ(telvarRoot, &provider.rootObject);
    EXPECT_EQ(provider.RefCount(), 1u);  // the locator's only: the provider was given back
    EXPECT_EQ(loader.RefCount(), 1u);    // held by the Telvar initializer
  }
  // The stops mirror the starts: the service manager, started last, goes first while the framework
  // is still running.
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartLegacyFramework", "GetRoot", "StartServiceManager",
                                                  "StopServiceManager", "StopLegacyFramework"}));
  EXPECT_EQ(loader.RefCount(), 0u);
}

TEST_F(ServiceManagerInitializerTest, AFailedTelvarStartIsTracedAndTheServiceManagerNotStarted) {
  loader.startLegacyAnswer = oxa::errInvalidArgument;
  // Capturing begins before the call and ends when the text is fetched, so the message can be
  // compared exactly.
  testing::internal::CaptureStderr();
  {
    vul::ScopedServiceManagerInitializer initializer(true);
    EXPECT_EQ(Init(initializer), oxa::errInvalidArgument);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to initialize telvar\n");
  // The failed framework start ends Init: no root is asked for, no service manager is started and
  // nothing is stopped later.
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartLegacyFramework"}));
  EXPECT_EQ(loader.RefCount(), 0u);
  ASSERT_EQ(tracer->Lines().size(), 1u);
  EXPECT_EQ(tracer->Lines()[0].level, 300u);
  // The text contains the line number 43 and the spelling of the checked expression, so moving or
  // rewording that statement in the initializer means changing this expectation too.
  EXPECT_EQ(tracer->Lines()[0].text,
            "vul_common/scoped_service_manager_initializer.cpp:43(m_telvarInitializer->Init(loader, sl, libDirectory)),"
            "(OXA_SUCCEEDED(_result)) failed: result = 0x80000046 (Invalid argument)Cannot initialize telvar");
}

TEST(BuildModulePath, NameAndFolder) {
  // The prefix goes before the last part of the name and not before the whole: "a/b" below "/x"
  // becomes "/x/a/libb.so". An empty folder gives the bare file name without a slash.
  struct Case {
    const char16_t* name;
    const char16_t* folder;
    const char* expected;
  } cases[] = {
      {u"quorin_services", u"/opt/orvane/mivo/lib64/", "/opt/orvane/mivo/lib64/libquorin_services.so"},
      {u"quorin_services", u"/opt/orvane/mivo/lib64", "/opt/orvane/mivo/lib64/libquorin_services.so"},
      {u"a/b", u"/x", "/x/a/libb.so"},
      {u"b", u"", "libb.so"},
      {u"app_core_legacy", u"/opt/orvane/mivo/lib64/", "/opt/orvane/mivo/lib64/libapp_core_legacy.so"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(vul::BuildModulePath(c.name, c.folder)), c.expected) << c.expected;
}

// TelvarInitializer on its own.
class TelvarInitializerTest : public ServiceManagerInitializerTest {};

TEST_F(TelvarInitializerTest, StartsWithTheFixedFolderWhateverTheArgument) {
  // An existing value is planted so that the check below proves it is overwritten, not merely set
  // when absent.
  setenv("OV_PLUGINS_PATH", "/earlier/value", 1);
  locator->Register<IGrootProvider>(&provider);
  TelvarInitializer telvar;
  // The folder passed in appears in none of the results: the paths below all come from the fixed
  // one.
  ASSERT_EQ(telvar.Init(&loader, locator.get(), u"/somewhere/else/"), oxa::sOk);
  EXPECT_EQ(loader.legacy.loaderModulePath, "/opt/orvane/mivo/lib64/loader.so");
  EXPECT_EQ(loader.legacy.paramsModuleFile, "libparams.so");
  EXPECT_EQ(loader.legacy.reserved96, 0);
  EXPECT_FALSE(loader.legacy.extraPresent);
  // Recorded inside the start call, so the variable was in place before the framework started. It
  // has no trailing slash.
  EXPECT_EQ(loader.legacy.pluginsPath, "/opt/orvane/mivo/lib64");

  // Stops the framework and releases the loader, so the count returns to zero while the object
  // itself still exists.
  telvar.Finalize();
  EXPECT_EQ(loader.log, (std::vector<std::string>{"StartLegacyFramework", "GetRoot", "StopLegacyFramework"}));
  EXPECT_EQ(loader.RefCount(), 0u);
  // A second Finalize and the destruction do nothing more; the variable stays.
  telvar.Finalize();
  EXPECT_EQ(loader.log.size(), 3u);
  // The environment belongs to the whole process, so the value is also there for tests that run
  // later in it.
  EXPECT_STREQ(std::getenv("OV_PLUGINS_PATH"), "/opt/orvane/mivo/lib64");
}

// Each row fails one step later than the one before, and its log shows what had to be undone. A
// framework that didn't start isn't stopped, while one that started is stopped when the provider
// or the root is missing.
TEST_F(TelvarInitializerTest, FailureTable) {
  struct Case {
    const char* name;
    result_t startAnswer;
    bool providerServed;
    result_t rootAnswer;
    result_t expected;
    const char* stderrText;
    std::vector<std::string> log;
  } cases[] = {
      {"start fails", oxa::errAccessDenied, true, oxa::sOk, oxa::errAccessDenied, "Failed to initialize telvar\n",
       {"StartLegacyFramework"}},
      {"no provider", oxa::sOk, false, oxa::sOk, oxa::errInterfaceNotSupported, "Failed to get groot provider\n",
       {"StartLegacyFramework", "StopLegacyFramework"}},
      {"no root", oxa::sOk, true, oxa::errNotReady, oxa::errNotReady, "Failed to get groot\n",
       {"StartLegacyFramework", "GetRoot", "StopLegacyFramework"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New fakes per row keep logs and reference counts from adding up across the table.
    FakeInfrastructureLoader fresh;
    fresh.startLegacyAnswer = c.startAnswer;
    FakeGrootProvider freshProvider;
    freshProvider.log = &fresh.log;
    freshProvider.answer = c.rootAnswer;
    auto freshLocator = oxa::testing::MapServiceLocator::Create();
    // Leaving the provider out makes the lookup itself fail, which gives the second row its
    // errInterfaceNotSupported.
    if (c.providerServed) freshLocator->Register<IGrootProvider>(&freshProvider);

    testing::internal::CaptureStderr();
    TelvarInitializer telvar;
    // No tracer is registered in this locator, so the start has to cope without one and the
    // message is looked for on stderr.
    EXPECT_EQ(telvar.Init(&fresh, freshLocator.get(), u""), c.expected);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.stderrText);
    // Everything the call did is undone before it returns.
    EXPECT_EQ(fresh.log, c.log);
    EXPECT_EQ(fresh.RefCount(), 0u);
    // The one remaining reference is the locator's; where the provider wasn't registered there is
    // none.
    EXPECT_EQ(freshProvider.RefCount(), c.providerServed ? 1u : 0u);
    // Init has already cleaned up after itself, so Finalize must not stop the framework a second
    // time; the log stays the same.
    telvar.Finalize();
    EXPECT_EQ(fresh.log, c.log);
    // Drops the locator's reference while the row's provider is still alive.
    freshLocator->Clear();
  }
}

}  // namespace
