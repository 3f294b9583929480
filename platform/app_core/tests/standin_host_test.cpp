// The real stand-in library, loaded the way the program loads it: the exported symbols, a small
// controller run through RunApplication, and the journal of what the library saw.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <json/reader.h>

#include "oxa/testing/test_object.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "platform/app_core/journal.h"
#include "platform/app_core/tests/test_folder.h"
#include "platform/include/app_core/application_controller.h"
#include "platform/include/app_core/application_loader.h"
#include "platform/include/app_core/infrastructure_loader.h"
#include "platform/include/oxa/transport.h"
#include "platform/loader_bootstrap/application_loader_bootstrap.h"
#include "vul_common/app_settings.h"
#include "vul_common/crash_dump_settings.h"
#include "vul_common/scoped_service_manager_initializer.h"
#include "vul_common/trace_settings.h"

namespace {

using app_core::loader::IApplicationController;
using app_core::loader::IApplicationInfrastructureLoader;
using app_core::loader::IApplicationLoader;
using app_core::loader::IApplicationStateReporter;
using app_core::standin::testing::TestFolder;

// The global, defined symbols of an ELF shared object's dynamic symbol table.
std::set<std::string> ExportedSymbols(const char* path) {
  // A file that cannot be opened or mapped yields the empty set. That never equals the expected
  // set, so a missing library fails the test instead of passing it.
  std::set<std::string> names;
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return names;
  struct stat st {};
  ::fstat(fd, &st);
  // The mapping stays valid after the descriptor is closed, which is why the close can follow at
  // once.
  void* map = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return names;
  const auto* base = static_cast<const unsigned char*>(map);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
  // e_shoff counts bytes from the start of the file, so it is added to the byte pointer before the
  // cast.
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_DYNSYM) continue;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(base + sections[i].sh_offset);
    // For a symbol table sh_link is the section index of its string table, and each st_name is a
    // byte offset into that table.
    const char* strings = reinterpret_cast<const char*>(base + sections[sections[i].sh_link].sh_offset);
    // The table has no stored count. An Elf64_Sym takes 24 bytes, so a section of 240 bytes holds
    // 10 symbols.
    const std::size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
    for (std::size_t k = 0; k < count; ++k) {
      const Elf64_Sym& s = symbols[k];
      const unsigned bind = ELF64_ST_BIND(s.st_info);
      // Undefined entries are imports and do not count. Weak and unique symbols do, because C++
      // emits inline functions, templates and their static variables that way, and these are the
      // ones that slip out of a library unnoticed.
      if (s.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE)) continue;
      if (ELF64_ST_VISIBILITY(s.st_other) != STV_DEFAULT) continue;
      // The set stores its own copy of the name, so the result outlives the munmap below.
      names.insert(strings + s.st_name);
    }
  }
  ::munmap(map, static_cast<std::size_t>(st.st_size));
  return names;
}

TEST(StandinHost, ExportsOnlyTheEntryPoint) {
  // The whole set is compared, so an extra export fails the test just as a missing one does.
  EXPECT_EQ(ExportedSymbols(STANDIN_HOST_FILE), (std::set<std::string>{"oxaGetObjectFactory"}));
}

// A small application: what the program's Run does, in short.
class Controller : public oxa::testing::TestObject<IApplicationController> {
 public:
  result_t Reserved() override { return oxa::errNotImplemented; }
  result_t Shutdown() override { return oxa::sOk; }

  result_t Run(IApplicationInfrastructureLoader* loader, IApplicationStateReporter* reporter) override {
    runThread = std::this_thread::get_id();
    // Reporting comes before anything is started, so a failure here can return directly with
    // nothing to stop.
    result_t r = reporter->StateChanged(app_core::loader::application_state::Starting, 1000,
                                        app_core::loader::application_control_code::None, oxa::sOk);
    if (OXA_FAILED(r)) return r;
    oxa::objptr_t<oxa::IServiceLocator> sl;
    r = loader->GetRootServiceLocator(sl.TypedRef());
    if (OXA_FAILED(r)) return r;
    {
      // Its destructor stops the service manager at the end of this block, also on the early
      // returns. The smart pointers declared after it are destroyed before it, so they let go of
      // their objects while the services still run.
      vul::ScopedServiceManagerInitializer serviceManager(useTelvar);
      r = serviceManager.Init(sl.get(), loader, false, u"mivo-gui_settings.vdat", u"mivo-gui_storage.vdat",
                              u"mivo_gui.smf", u"/opt/orvane/mivo/lib64/",
                              u"/var/opt/orvane/mivo/private/storage/vdat-user/", u"", u"", false, false);
      if (OXA_FAILED(r)) return r;
      oxa::objptr_t<oxa::ITransport> transport;
      oxa::objptr_t<oxa::ITransportInitializer> transportInitializer;
      // Either failure is turned into errUnexpected, so an injected lookup code such as 0x8000004c
      // does not reach the exit code; the caller sees 0x80000040.
      if (OXA_FAILED(oxa::GetInterfaceFrom(sl.get(), transport)) ||
          OXA_FAILED(transport.QueryInterface(transportInitializer)))
        return oxa::errUnexpected;
      // The initializer is another interface of the same object and holds its own reference, so
      // the transport can be dropped already.
      transport = nullptr;
      oxa::objptr_t<oxa::ITracer> tracer;
      if (OXA_FAILED(oxa::GetInterfaceFrom(sl.get(), tracer))) return oxa::errUnexpected;
      // RunProgram's trace settings give a file level of 800: the message at 700 is written and
      // the next one at 1000 is held back.
      OXA_TRACE(tracer, 700, "controller runs");
      OXA_TRACE(tracer, 1000, "too detailed to be written");
      tracer = nullptr;
      transportInitializer->Deinitialize();
    }
    return exitCode;
  }

  std::thread::id runThread;
  // An arbitrary value that is neither success nor the 1 RunProgram starts with, so it can only
  // have come from Run.
  result_t exitCode = 42;
  bool useTelvar = false;
};

class StandinHostRun : public ::testing::Test {
 protected:
  // Stops at once if the folder could not be made, since an empty path would turn the file names
  // into ones under "/". The failure variable is cleared because another test in the same process
  // may have set it.
  void SetUp() override {
    ASSERT_FALSE(folder.Path().empty());
    journal = folder.File("journal.jsonl");
    ::setenv(app_core::standin::kJournalVariable, journal.c_str(), 1);
    ::unsetenv(app_core::standin::kFailVariable);
    ::mkdir(folder.File("traces").c_str(), 0700);
  }

  // main's sequence: bootstrap, records, RunApplication, release, dlclose.
  int RunProgram(Controller& controller) {
    // Both stay null if loading fails, so the clean-up at the end can test each on its own.
    void* handle = nullptr;
    IApplicationLoader* loader = nullptr;
    // Joining an empty u"" literal with the plain string of the macro makes the whole a UTF-16
    // literal.
    result_t r = vul::LoadApplicationLoader(u"" STANDIN_HOST_DIR, &handle, &loader);
    EXPECT_EQ(r, oxa::sOk);
    // Returned when the loader could not be created. EXPECT does not leave the function, so the
    // result is tested again before the loader is used.
    int exitCode = 1;
    if (OXA_SUCCEEDED(r) && loader) {
      // The settings are passed by pointer, so they are kept in this block until RunApplication
      // has returned.
      vul::settings::AppSettings settings;
      settings.traceFolder = oxa::text::CastToUtf16((folder.File("traces") + "/").c_str());
      settings.traceLevel = 2;
      vul::loader::TraceSettings traceSettings(settings, "mivo-gui");
      vul::loader::CrashDumpSettings crashDumpSettings;
      crashDumpSettings.dumpFolder = folder.File("dumps").c_str();
      crashDumpSettings.dumpNamePattern = "mivo-gui_%d_%p.dmp";
      crashDumpSettings.maxDumpCount = 10;
      int startFlags = 0;
      // Turns 0 into 1, the value the journal is expected to show as startFlags.
      vul::SetStartFlag(startFlags);
      exitCode = loader->RunApplication(&traceSettings, &startFlags, &crashDumpSettings, nullptr, &controller);
    }
    // The release has to come before dlclose: the loader's code lives in the library and would be
    // unmapped by the time it was called.
    if (loader) loader->Release();
    if (handle) ::dlclose(handle);
    return exitCode;
  }

  // Reads the file anew on each call. Tests call it after RunProgram, when the entry written at
  // unloading is there as well.
  std::vector<Json::Value> Journal() const {
    std::vector<Json::Value> entries;
    for (const std::string& line : TestFolder::Lines(journal)) {
      Json::Value value;
      Json::CharReaderBuilder builder;
      std::string errors;
      std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
      EXPECT_TRUE(reader->parse(line.data(), line.data() + line.size(), &value, &errors)) << line;
      entries.push_back(value);
    }
    return entries;
  }

  // The calls in order, without the locator lookups.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    for (const Json::Value& e : Journal()) {
      if (e["call"].asString() != "RootLocator.GetInterface") calls.push_back(e["call"].asString());
    }
    return calls;
  }

  // Returns the first entry of that name. If there is none, the test is marked as failed and a
  // null value comes back. Because it is const, indexing it further gives null again, so the
  // caller's checks run on without a crash. Null reads as 0 or false, which could satisfy a check,
  // but the failure is already recorded.
  const Json::Value Find(const std::string& call) const {
    for (const Json::Value& e : Journal())
      if (e["call"].asString() == call) return e;
    ADD_FAILURE() << "no " << call;
    return Json::Value();
  }

  TestFolder folder;
  std::string journal;
};

TEST_F(StandinHostRun, RunsTheControllerOnTheCallingThreadAndReturnsItsResult) {
  Controller controller;
  EXPECT_EQ(RunProgram(controller), 42);
  EXPECT_EQ(controller.runThread, std::this_thread::get_id());
  // The controller lives on the test's stack, so a reference still held by the library would
  // outlive it. Zero means each one taken was given back.
  EXPECT_EQ(controller.RefCount(), 0u);

  // The order matters as much as the content. The factory is gone before the application runs,
  // since it is needed only to create the loader. The transport is shut down before the service
  // manager stops, and unloading comes last.
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "oxaGetObjectFactory", "ObjectFactory.CreateInstance", "ObjectFactory.Destroyed",
                         "ApplicationLoader.RunApplication", "StateReporter.StateChanged",
                         "InfrastructureLoader.GetRootServiceLocator", "InfrastructureLoader.StartServiceManager",
                         "TransportInitializer.Deinitialize", "InfrastructureLoader.StopServiceManager",
                         "ApplicationLoader.RunApplication.Returned", "ApplicationLoader.Destroyed",
                         "Library.Unload"}));

  const Json::Value entry = Find("oxaGetObjectFactory");
  EXPECT_EQ(entry["args"]["factoryId"].asString(), "0x79470e9c");
  // Pointers are journaled as given or not given, so the expected values do not depend on
  // addresses.
  EXPECT_FALSE(entry["args"]["locator"].asBool());
  EXPECT_EQ(Find("ObjectFactory.CreateInstance")["args"]["iid"].asString(), "0x8a2f6563");

  const Json::Value run = Find("ApplicationLoader.RunApplication")["args"];
  EXPECT_EQ(run["startFlags"].asInt(), 1);
  // The nullptr that RunProgram passes as the fourth argument.
  EXPECT_TRUE(run["optionalText"].isNull());
  EXPECT_TRUE(run["controller"].asBool());
  // The trace level 2 set in RunProgram arrives as 800 on the library's own scale.
  EXPECT_EQ(run["traceSettings"]["fileTrace"]["level"].asInt(), 800);
  EXPECT_TRUE(run["traceSettings"]["fileTrace"]["enabled"].asBool());
  EXPECT_EQ(run["traceSettings"]["fileTrace"]["folder"].asString(), folder.File("traces") + "/");
  // RunProgram does not set this, so it is the default of TraceSettings: 500 * 1024 * 1024 =
  // 524288000 bytes.
  EXPECT_EQ(run["traceSettings"]["fileTrace"]["maxFileSize"].asUInt64(), 524288000u);
  EXPECT_EQ(run["crashDumpSettings"]["dumpNamePattern"].asString(), "mivo-gui_%d_%p.dmp");
  EXPECT_EQ(run["crashDumpSettings"]["maxDumpCount"].asInt(), 10);

  const Json::Value state = Find("StateReporter.StateChanged")["args"];
  EXPECT_EQ(state["state"].asUInt(), static_cast<unsigned>(app_core::loader::application_state::Starting));
  EXPECT_EQ(state["waitHint"].asUInt(), 1000u);
  EXPECT_EQ(state["control"].asUInt(), 0u);
  EXPECT_EQ(state["code"].asString(), "0x00000000");

  // Run passes bare file names and two folders, and the initializer joins them. Settings and data
  // land under the storage folder, the manifest under the library folder: "mivo_gui.smf" becomes
  // "/opt/orvane/mivo/lib64/mivo_gui.smf". The two module names are added by the initializer.
  const Json::Value config = Find("InfrastructureLoader.StartServiceManager")["args"]["config"];
  EXPECT_EQ(config["servicesModulePath"].asString(), "/opt/orvane/mivo/lib64/libquorin_services.so");
  EXPECT_EQ(config["storageModulePath"].asString(), "/opt/orvane/mivo/lib64/libkey_value_storage.so");
  EXPECT_EQ(config["settingsStoragePath"].asString(),
            "/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_settings.vdat");
  EXPECT_EQ(config["dataStoragePath"].asString(), "/var/opt/orvane/mivo/private/storage/vdat-user/mivo-gui_storage.vdat");
  EXPECT_EQ(config["manifests"][0]["path"].asString(), "/opt/orvane/mivo/lib64/mivo_gui.smf");
  EXPECT_EQ(config["manifests"][0]["kind"].asInt(), 0);
  EXPECT_EQ(config["flags"].asUInt(), 2u);
  EXPECT_FALSE(config["saveSettings"].asBool());
  EXPECT_FALSE(config["saveData"].asBool());

  const Json::Value returned = Find("ApplicationLoader.RunApplication.Returned")["args"];
  // 0x2a is 42, the result of Run.
  EXPECT_EQ(returned["result"].asString(), "0x0000002a");
  EXPECT_FALSE(returned["serviceManagerRunning"].asBool());
  // Everything the library handed out was given back before it was unloaded.
  EXPECT_EQ(Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);

  // The tracer wrote the wanted line to a file named after the program and this process.
  std::vector<std::string> files;
  DIR* d = ::opendir(folder.File("traces").c_str());
  ASSERT_NE(d, nullptr);
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") files.push_back(n);
  }
  ::closedir(d);
  // A single file, so both trace calls went through one tracer output.
  ASSERT_EQ(files.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // Whatever follows the process id is left open.
  EXPECT_EQ(files[0].rfind("mivo-gui." + std::to_string(::getpid()) + ".", 0), 0u) << files[0];
  auto lines = TestFolder::Lines(folder.File("traces") + "/" + files[0]);
  // One line and not two: the message at 1000 lies above the level of 800 and was dropped.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\t700\tcontroller runs"), std::string::npos) << lines[0];
}

TEST_F(StandinHostRun, TheLegacyFrameworkRunsAroundTheServiceManager) {
  Controller controller;
  controller.useTelvar = true;
  EXPECT_EQ(RunProgram(controller), 42);
  std::vector<std::string> calls = Calls();
  std::vector<std::string> hostCalls;
  // Only the host's own calls are kept. GetRoot is added because it has to fall between the start
  // of the legacy framework and that of the service manager.
  for (const std::string& c : calls)
    if (c.rfind("InfrastructureLoader.", 0) == 0 || c == "GrootProvider.GetRoot") hostCalls.push_back(c);
  // The two are nested: the legacy framework starts first and stops last, so it is there for as
  // long as the service manager runs.
  EXPECT_EQ(hostCalls, (std::vector<std::string>{
                           "InfrastructureLoader.GetRootServiceLocator", "InfrastructureLoader.StartLegacyFramework",
                           "GrootProvider.GetRoot", "InfrastructureLoader.StartServiceManager",
                           "InfrastructureLoader.StopServiceManager", "InfrastructureLoader.StopLegacyFramework"}));
  const Json::Value config = Find("InfrastructureLoader.StartLegacyFramework")["args"]["config"];
  EXPECT_EQ(config["loaderModulePath"].asString(), "/opt/orvane/mivo/lib64/loader.so");
  EXPECT_EQ(config["paramsModuleFile"].asString(), "libparams.so");
  EXPECT_EQ(config["reserved96"].asInt(), 0);
  EXPECT_FALSE(config["extraPresent"].asBool());
  EXPECT_FALSE(Find("ApplicationLoader.RunApplication.Returned")["args"]["legacyFrameworkRunning"].asBool());
  EXPECT_EQ(Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
}

TEST_F(StandinHostRun, InjectedFailuresReachTheApplication) {
  // Each row fails one step and says what the program then returns and whether the service manager
  // had to be stopped. In the lookup row the start has already succeeded, so the stop must follow
  // even though Run gives up. In the last row 7 comes back in place of 42, and no stop is
  // journaled.
  struct Case {
    const char* fail;
    int exitCode;
    bool serviceManagerStopped;
  } cases[] = {
      {"StateReporter.StateChanged=0x80000045", OXA_RESULT(0x80000045), false},
      {"InfrastructureLoader.GetRootServiceLocator=0x8000006b", OXA_RESULT(0x8000006b), false},
      // A failed start is never stopped.
      {"InfrastructureLoader.StartServiceManager=0x80000046", OXA_RESULT(0x80000046), false},
      {"RootLocator.GetInterface:0xb807f8e2=0x8000004c", OXA_RESULT(0x80000040), true},
      {"ApplicationLoader.RunApplication=7", 7, false},
  };
  // The journal is deleted before each round, because Find returns the first match and would
  // otherwise answer with an entry of an earlier row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail);
    ::unlink(journal.c_str());
    ::setenv(app_core::standin::kFailVariable, c.fail, 1);
    Controller controller;
    EXPECT_EQ(RunProgram(controller), c.exitCode);
    EXPECT_EQ(controller.RefCount(), 0u);
    bool stopped = false;
    for (const Json::Value& e : Journal()) stopped |= e["call"].asString() == "InfrastructureLoader.StopServiceManager";
    EXPECT_EQ(stopped, c.serviceManagerStopped);
    // The early exits must give back their objects too, not just the full run.
    EXPECT_EQ(Find("Library.Unload")["args"]["liveObjects"].asInt(), 0);
  }
}

}  // namespace
