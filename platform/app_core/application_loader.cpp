/*
 * Runs a controller among services built for that one call. RunApplication journals its decoded
 * arguments, fills a root locator with the framework services, and hands the locator to an
 * InfrastructureLoader, through which the controller reaches them. Registration has to be complete
 * before Run starts, because the controller may ask for a service at once. The locator is emptied
 * only after Run has returned and the final state has been journaled.
 */
#include "platform/app_core/application_loader.h"

#include "oxa/interfaces.h"
#include "platform/app_core/allocator.h"
#include "platform/app_core/file_tracer.h"
#include "platform/app_core/infrastructure_loader.h"
#include "platform/app_core/journal.h"
#include "platform/app_core/root_locator.h"
#include "platform/app_core/settings_decoder.h"
#include "platform/app_core/settings_services.h"
#include "platform/app_core/state_reporter.h"
#include "platform/app_core/transport.h"
#include "platform/include/app_core/application_controller.h"
#include "platform/include/oxa/transport.h"
#include "platform/remoting/connection_factory.h"

namespace app_core::standin {
namespace {

// Adopts the creator's reference of a new object.
template <class T>
oxa::objptr_t<T> Adopt(T* object) {
  return oxa::objptr_t<T>(object, false);
}

}  // namespace

int ApplicationLoader::RunApplication(const vul::loader::TraceSettings* traceSettings,
                                      const std::int32_t* startFlags,
                                      const vul::loader::CrashDumpSettings* crashDumpSettings,
                                      const oxa::types::string16_t* optionalText,
                                      app_core::loader::IApplicationController* controller) {
  Json::Value args(Json::objectValue);
  // A null pointer is journaled as JSON null, so the record shows which arguments were absent.
  args["traceSettings"] = traceSettings ? Decode(*traceSettings) : Json::Value();
  args["startFlags"] = startFlags ? Json::Value(*startFlags) : Json::Value();
  args["crashDumpSettings"] = crashDumpSettings ? Decode(*crashDumpSettings) : Json::Value();
  args["optionalText"] = optionalText ? Text(*optionalText) : Json::Value();
  args["controller"] = controller != nullptr;
  Journal("ApplicationLoader.RunApplication", args);

  result_t result = oxa::sOk;
  // The arguments are journaled before this point, so a refused call still leaves a record. Both
  // early returns skip the "Returned" record.
  if (InjectedFailure("ApplicationLoader.RunApplication", result)) return result;
  // Only optionalText may be null; nothing but the journal uses it.
  if (!controller || !traceSettings || !startFlags || !crashDumpSettings) return oxa::errInvalidArgument;

  auto allocator = Adopt(new HeapAllocator);
  auto tracer = Adopt(new FileTracer(TracerConfigFrom(*traceSettings)));
  auto transport = Adopt(new Transport);
  auto rootLocator = Adopt(new RootLocator);
  rootLocator->Register(oxa::iidAllocator, allocator.get());
  rootLocator->Register(oxa::iidTracer, tracer.get());
  // The cast selects the ITransport base, so the pointer registered matches the interface that the
  // id names.
  rootLocator->Register(oxa::iidTransport, static_cast<oxa::ITransport*>(transport.get()));
  // The remoting: the program's remote client connects to the protection service through it.
  oxa::objptr_t<oxa::remoting::IConnectionFactory> connectionFactory;
  connectionFactory.Attach(oxa::remoting::CreateConnectionFactory([](const std::string& address, result_t created) {
    Json::Value call(Json::objectValue);
    call["address"] = address;
    call["result"] = Hex(static_cast<std::uint32_t>(created));
    Journal("ConnectionFactory.CreateRemoteRpc", call);
  }));
  rootLocator->Register(oxa::remoting::iidConnectionFactory, connectionFactory.get());
  // The settings-storage services; without them the settings tools fail cleanly with the code.
  RegisterSettingsServices(*rootLocator);
  auto infrastructure = Adopt(new InfrastructureLoader(rootLocator.get()));
  auto stateReporter = Adopt(new StateReporter);

  // Run blocks this thread, and the local pointers keep their references to the services until it
  // is over.
  result = controller->Run(infrastructure.get(), stateReporter.get());

  Json::Value returned(Json::objectValue);
  returned["result"] = Hex(static_cast<std::uint32_t>(result));
  // Read after Run: true here means that the controller returned without stopping that part.
  returned["serviceManagerRunning"] = infrastructure->ServiceManagerRunning();
  returned["legacyFrameworkRunning"] = infrastructure->LegacyFrameworkRunning();
  Journal("ApplicationLoader.RunApplication.Returned", returned);

  // The host's services end with the run: whatever the application still holds finds an empty
  // locator rather than services that outlive their host.
  rootLocator->Clear();
  // The local pointers now drop their references in reverse order of declaration, the
  // infrastructure loader before the locator and the tracer.
  return result;
}

void ApplicationLoader::OnFinalRelease() { Journal("ApplicationLoader.Destroyed"); }

}  // namespace app_core::standin
