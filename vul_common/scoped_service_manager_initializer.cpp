/*
 * Starts the legacy framework, when asked for, and then the service manager, and undoes both in
 * reverse. Undo actions are collected in a local list and then appended to the object's own list,
 * which its destructor runs, last entry first. ScopedServiceManagerInitializer owns the optional
 * TelvarInitializer and calls its Init before StartServiceManager. The actions capture this, so an
 * object must stay at its address while they are registered.
 */
#include "vul_common/scoped_service_manager_initializer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "oxa/trace.h"
#include "platform/include/app_core/groot_provider.h"
#include "platform/include/app_core/legacy_framework_config.h"
#include "platform/include/app_core/service_manager_config.h"
#include "vul_common/product_paths.h"
#include "vul_common/startup_data.h"

void* telvarRoot = nullptr;

namespace {

// The source name and line under which this unit reports a failed Telvar start, fixed by the
// product's trace format (not this file's line).
constexpr char kSourceFile[] = "vul_common/scoped_service_manager_initializer.cpp";
constexpr int kTelvarInitLine = 43;

bool EndsWithSlash(const oxa::types::string16_t& text) { return text.size() > 0 && text.data()[text.size() - 1] == u'/'; }

}  // namespace

TelvarInitializer::~TelvarInitializer() {
  try {
    Finalize();
  } catch (...) {
    // The undo steps do not throw; destruction must not either.
  }
}

result_t TelvarInitializer::Init(app_core::loader::IApplicationInfrastructureLoader* loader, oxa::IServiceLocator* sl,
                                 const oxa::types::string16_t& /*libDirectory: the fixed folder is used*/) {
  if (!loader) return oxa::errInvalidArgument;
  m_loader.reset(loader);
  // Undo steps of this call; what is left in it when the call ends is run, last first.
  vul::FinalizerList steps;
  // Registered first so that it runs last: the stop step below still needs m_loader.
  steps.Add([this] { m_loader = nullptr; });

  result_t result = oxa::sOk;
  {
    app_core::loader::LegacyFrameworkConfig config;
    config.loaderModulePath = vul::JoinPath(vul::loader::AsciiToUtf16(vul::paths::kLibraryFolder), u"loader.so");
    config.paramsModuleFile = u"libparams.so";
    config.reserved96 = 0;

    std::string pluginsPath = vul::paths::kLibraryFolder;
    while (!pluginsPath.empty() && pluginsPath.back() == '/') pluginsPath.pop_back();

    oxa::objptr_t<IGrootProvider> provider;
    // The variable name is fixed and valid, so a failure here means there was no memory. The value
    // carries no trailing slash: "lib64/" becomes "lib64".
    if (::setenv("OV_PLUGINS_PATH", pluginsPath.c_str(), 1) != 0) {
      result = oxa::errOutOfMemory;
    } else if (result = loader->StartLegacyFramework(&config); OXA_FAILED(result)) {
      std::fputs("Failed to initialize telvar\n", stderr);
    } else {
      steps.Add([this] {
        if (m_loader) m_loader->StopLegacyFramework();
      });
      // A null locator is refused only here, after the framework has started, so the stop step
      // runs in that case too. A locator that succeeds but yields no provider ends as
      // errInvalidResult.
      result = sl ? sl->GetInterface(iidGrootProvider, 0, provider.Ref()) : oxa::errInvalidArgument;
      if (OXA_FAILED(result)) {
        provider = nullptr;
        std::fputs("Failed to get groot provider\n", stderr);
      } else if (result = provider ? provider->GetRoot(&telvarRoot) : oxa::errInvalidResult; OXA_FAILED(result)) {
        std::fputs("Failed to get groot\n", stderr);
      } else {
        // Hands the undo steps to the object for Finalize to run; on the failing branches they
        // stay in steps and run before the call returns.
        m_finalizers.Append(steps);
      }
    }
    // The provider and the record go here, before the undo steps run.
  }
  steps.Run();
  return result;
}

// Called by the owner's undo step and again by the destructor, so it has to bear being run twice.
void TelvarInitializer::Finalize() {
  m_root.object = nullptr;
  m_finalizers.Run();
}

namespace vul {

// An empty part returns the other unchanged, so an empty folder does not turn a relative name into
// an absolute path.
oxa::types::string16_t JoinPath(const oxa::types::string16_t& folder, const oxa::types::string16_t& name) {
  if (name.size() == 0) return folder;
  if (folder.size() == 0) return name;
  oxa::types::string16_t result(folder);
  if (!EndsWithSlash(folder)) result += u"/";
  result += name;
  return result;
}

// Inserts "lib" after the last slash of name and adds ".so", keeping a folder part: name "a/b"
// with folder "/x" gives "/x/a/libb.so".
oxa::types::string16_t BuildModulePath(const oxa::types::string16_t& name, const oxa::types::string16_t& folder) {
  const char16_t* begin = name.data();
  const char16_t* end = begin + name.size();
  const char16_t* base = begin;
  for (const char16_t* p = begin; p != end; ++p) {
    if (*p == u'/') base = p + 1;
  }
  oxa::types::string16_t file(begin, base);
  file += u"lib";
  file.append(base, static_cast<std::size_t>(end - base));
  file += u".so";
  return JoinPath(folder, file);
}

ScopedServiceManagerInitializer::ScopedServiceManagerInitializer(bool useTelvar) {
  if (useTelvar) m_telvarInitializer = std::make_unique<TelvarInitializer>();
  // Registered before the steps of Init, so Telvar is released after the service manager has been
  // stopped. The pointer moves to a local first, so the member is already null while the object is
  // destroyed.
  finalizers.Add([this] {
    std::unique_ptr<TelvarInitializer> telvar = std::move(m_telvarInitializer);
    telvar.reset();
  });
}

ScopedServiceManagerInitializer::~ScopedServiceManagerInitializer() {
  try {
    finalizers.Run();
  } catch (...) {
    // The registered steps do not throw; whatever is left runs in the list's own destruction.
  }
}

result_t ScopedServiceManagerInitializer::Init(
    oxa::IServiceLocator* sl, app_core::loader::IApplicationInfrastructureLoader* loader, bool extendedFlags,
    const oxa::types::string16_t& settingsFile, const oxa::types::string16_t& dataFile,
    const oxa::types::string16_t& manifest, const oxa::types::string16_t& libDirectory,
    const oxa::types::string16_t& storageDirectory, const oxa::types::string16_t& basesDirectory,
    const oxa::types::string16_t& cacheDirectory, bool saveSettings, bool saveData) {
  if (!loader) return oxa::errInvalidArgument;
  oxa::objptr_t<oxa::ITracer> tracer;
  if (sl) {
    // Without a tracer nothing is traced below.
    if (OXA_FAILED(sl->GetInterface(oxa::iidTracer, 0, tracer.Ref()))) tracer = nullptr;
  }

  FinalizerList steps;
  if (m_telvarInitializer) {
    const result_t result = m_telvarInitializer->Init(loader, sl, libDirectory);
    if (OXA_FAILED(result)) {
      OXA_TRACE(tracer, oxa::traceLevelError,
                oxa::detail::MakeCheckHeader(kSourceFile, kTelvarInitLine,
                                             "m_telvarInitializer->Init(loader, sl, libDirectory)",
                                             "OXA_SUCCEEDED(_result)")
                    << "result = " << oxa::detail::MakeResultFormatter(result) << "Cannot initialize telvar");
      // Nothing is in steps yet, and the failed Init has already run its own undo steps.
      return result;
    }
    steps.Add([this] {
      if (m_telvarInitializer) m_telvarInitializer->Finalize();
    });
  }

  result_t result;
  {
    app_core::loader::ServiceManagerConfig config;
    config.servicesModulePath = BuildModulePath(u"quorin_services", libDirectory);
    config.storageModulePath = BuildModulePath(u"key_value_storage", libDirectory);
    config.settingsStoragePath = JoinPath(storageDirectory, settingsFile);
    config.saveSettings = saveSettings;
    config.dataStoragePath = JoinPath(storageDirectory, dataFile);
    config.saveData = saveData;
    config.basesDirectory = basesDirectory;
    config.cacheDirectory = cacheDirectory;
    app_core::loader::ManifestEntry entry;
    entry.path = JoinPath(libDirectory, manifest);
    entry.kind = 0;
    config.manifests.push_back(std::move(entry));
    std::uint32_t flags = config.flags;
    // Bits 2 and 3 follow extendedFlags, and bit 0 is cleared in either case: starting from 3, the
    // result is 0xE with extendedFlags and 2 without.
    if (extendedFlags)
      flags |= 0xCu;
    else
      flags &= ~0xCu;
    config.flags = flags & ~1u;

    m_loader = loader;
    steps.Add([this] { m_loader = nullptr; });

    result = loader->StartServiceManager(&config);
    if (OXA_SUCCEEDED(result)) {
      // Added only after a successful start and later than the step that clears m_loader, so it
      // runs earlier and finds the loader still set.
      steps.Add([this] {
        if (m_loader) m_loader->StopServiceManager();
      });
    }
  }
  // Appended even when the start failed; a started Telvar then stays up until finalizers run.
  finalizers.Append(steps);
  return result;
}

}  // namespace vul
