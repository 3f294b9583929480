// The application object: the process-wide singleton through which every part of the GUI reaches
// the tracer, the root service locator, the interface language and the protection service.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QString>

#include <csignal>

#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/noncopyable.h"
#include "oxa/result.h"
#include "oxa/trace.h"
#include "platform/include/app_core/application_controller.h"

class QApplication;
class QQmlApplicationEngine;

namespace vul::loader {
struct StartupData;
}  // namespace vul::loader

namespace vul::gui {

class ProductConnection;

namespace detail {

// The spelled-out name of a type as the compiler writes it ("vul::IProductInfoProvider").
template <class T>
std::string_view TypeName() noexcept {
  const std::string_view signature = __PRETTY_FUNCTION__;
  std::string_view::size_type start = signature.find("T = ");
  if (start == std::string_view::npos) return signature;
  start += 4;
  const std::string_view::size_type end = signature.find_first_of(";]", start);
  return signature.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Where the remote-interface lookup reports a refused interface: fixed by the product's trace
// format, not taken from this file.
constexpr char kNuloGuiHeaderSource[] = "gui/nulo_gui.h";
constexpr int kRemoteInterfaceLine = 78;

}  // namespace detail

// Owned by its singleton holder alone (GetInstance): the framework reference count is kept for the
// loader's sake but never destroys the object. The accessors may be used from any thread while the
// Qt part runs; Run and everything it calls run on the main thread, which is the GUI thread.
class NuloGuiApp : public app_core::loader::IApplicationController, public oxa::NonCopyable {
 public:
  NuloGuiApp(const vul::loader::StartupData& startupData, int* argc, char** argv);
  virtual ~NuloGuiApp();

  // oxa::IObject. Release never destroys the object: the holder owns it.
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  // Id 0 and the controller's id give the object with a reference added; anything else 0x80000001.
  result_t QueryInterface(oxa::iid_t iid, void** out) override;

  // The controller's first own operation is not offered: 0x80000043.
  result_t Reserved() override;
  // Called once by the loader: starts the framework services of the process (root locator, service
  // manager, transport, tracer), chooses the interface language, installs the signal handlers and
  // runs the Qt part. The result becomes the process's exit code.
  result_t Run(app_core::loader::IApplicationInfrastructureLoader* applicationInfrastructureLoader,
               app_core::loader::IApplicationStateReporter* applicationStateReporter) override;
  result_t Shutdown() override;

  // Installs the handler for signum and looks at what was there before: 0 when it was the default
  // or "ignore"; 0x8000004b when the call failed or another handler had been installed (the new one
  // stays installed then).
  static result_t SetSignalHandler(int signum, sighandler_t handler);

  // The singleton document behind "RobotoFonts" for an interface language.
  static const char* FontsDocumentFor(const QString& language);

  // The singleton holder. The first call ever makes it own app (also when app is null); later calls
  // ignore app unless reset is true, which makes the holder own app instead (destroying the previous
  // object when nobody else shares it).
  static const std::shared_ptr<NuloGuiApp>& GetInstance(NuloGuiApp* app = nullptr, bool reset = false);

  // Borrowed: valid while the Qt part runs.
  oxa::ITracer* GetTracer() const noexcept { return m_tracer.get(); }
  oxa::IServiceLocator* GetServiceLocator() const noexcept { return m_sl.get(); }
  std::string GetUiLanguage() const;

  // The protection service's locator, with a reference the caller holds for as long as it uses the
  // locator: a check on another thread may drop the connection's own reference at any time.
  // Throws oxa::RuntimeError "No connection to product" when there is none.
  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator() const;

  // One of the service's interfaces, counted for the caller. Throws "No connection to product" as
  // above, or oxa::CheckResultFailedException "Cannot get interface from the service" with the
  // service's code when it does not offer the interface.
  template <class Type>
  oxa::objptr_t<Type> GetRemoteInterfaceImpl(Type* = nullptr) const {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
              "Type* vul::gui::NuloGuiApp::GetRemoteInterfaceImpl(Type*) [with Type = "
                  << detail::TypeName<Type>() << "]"
                  << "(...)");
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = GetRemoteServiceLocator();
    oxa::objptr_t<Type> result;
    const result_t code = remoteSl->GetInterface(oxa::iid_of<Type>, 0, result.Ref());
    if (OXA_FAILED(code)) {
      result.Detach();  // a refusing locator may leave garbage in the out-parameter
      oxa::CheckResultFailedException failure(detail::kNuloGuiHeaderSource, detail::kRemoteInterfaceLine, code);
      failure << "Cannot get interface from the service";
      throw failure;
    }
    return result;
  }

 protected:
  // The translator, the QML types and context properties, the product connection, the root
  // document and the Qt event loop: 0 when the loop ended with 0, 1 otherwise or on any failure.
  int RunQtGui();
  // SIGINT, SIGTERM and SIGUSR1 to the GUI thread; SIGPIPE and SIGHUP ignored. A failure is traced
  // and leaves the remaining handlers unset.
  void InitSignalHandlers();

  std::atomic<std::int32_t> m_refCount{0};
  int* m_argc = nullptr;
  char** m_argv = nullptr;
  bool m_trayOnly = false;
  const vul::loader::StartupData* m_startupData = nullptr;
  oxa::objptr_t<oxa::ITracer> m_tracer;
  oxa::objptr_t<oxa::IServiceLocator> m_sl;
  oxa::objptr_t<oxa::IServiceLocator> m_extraSl;  // nothing sets it; released when set
  ProductConnection* m_productConnection = nullptr;
  QApplication* m_application = nullptr;
  QString m_language;
  // Where the translator looks for <language>.qm.
  QString m_translationsFolder;
  // The engine of the running Qt part, none outside it.
  QQmlApplicationEngine* m_engine = nullptr;
};

// The GUI's tracer: the application object's, or none (tracing then does nothing).
oxa::ITracer* GetTracer() noexcept;

// Installed for SIGABRT while the QApplication is built: an abort there (no display) ends the
// process with exit code 1 at once.
void OnAbortDuringStartup(int signum);

}  // namespace vul::gui
