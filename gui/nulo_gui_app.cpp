#include "gui/nulo_gui_app.h"

#include <unistd.h>

#include <csignal>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QTranslator>
#include <QUrl>
#include <QtQml>

#include "gui/app_info/app_info_model.h"
#include "gui/backup_manager/backup_model.h"
#include "gui/common/product_connection.h"
#include "gui/cursor_pos_provider.h"
#include "gui/gui_tools.h"
#include "gui/popups/popups_model.h"
#include "gui/protection_info/protection_state_model.h"
#include "gui/reports_manager/components_info_model.h"
#include "gui/reports_manager/event_model.h"
#include "gui/reports_manager/events_list_model.h"
#include "gui/reports_manager/statistics_provider_model.h"
#include "gui/screen_saver.h"
#include "gui/settings_manager/settings_model.h"
#include "gui/signal_relay.h"
#include "gui/support/support_info_model.h"
#include "gui/task_manager/tasklist_model.h"
#include "gui/url_helper.h"
#include "oxa/object.h"
#include "platform/include/app_core/infrastructure_loader.h"
#include "platform/include/oxa/transport.h"
#include "vul_common/language_tools.h"
#include "vul_common/product_paths.h"
#include "vul_common/scoped_service_manager_initializer.h"
#include "vul_common/startup_data.h"
#include "vul_common/user_role.h"
#include "vul_utils/event.h"
#include "vul_utils/localized_text.h"

namespace vul::gui {

namespace {

// The source name of the failures and their line numbers (here and in the calls below) are fixed by
// the product's trace format, not taken from this file: keep them when the code moves.
constexpr char kNuloGuiSource[] = "gui/nulo_gui";
constexpr int kNoConnectionLine = 285;

// The GUI's own framework storage: files, manifest and folders handed to the service manager.
constexpr char16_t kSettingsFile[] = u"mivo-gui_settings.vdat";
constexpr char16_t kStorageFile[] = u"mivo-gui_storage.vdat";
constexpr char16_t kManifestFile[] = u"mivo_gui.smf";
constexpr char16_t kModuleFolder[] = u"/opt/orvane/mivo/lib64/";
constexpr char16_t kStorageFolder[] = u"/var/opt/orvane/mivo/private/storage/vdat-user/";

constexpr char kApplicationVersion[] = "1.3.0.1054";
constexpr char kApplicationShortVersion[] = "1.3";
constexpr char kRootDocument[] = "qrc:/main.qml";
constexpr char kOnlineHelpLink[] = "online_help&helpid=index";
constexpr char kTrayOnlyOption[] = "--tray-only";
constexpr result_t kRunFailed = OXA_RESULT(0x8000004B);

// The failed-check line of a call whose result failed, with the site given by hand: the lines are
// those of the run sequence, not of wherever the macro happens to stand.
void TraceFailedResult(oxa::ITracer* tracer, int line, const char* expression, result_t result,
                       const char* message = "") {
  OXA_TRACE(tracer, oxa::traceLevelError,
            oxa::detail::MakeCheckHeader(kNuloGuiSource, line, expression, "OXA_SUCCEEDED(_result)")
                << "result = " << oxa::detail::MakeResultFormatter(result) << message);
}

// The QML types of the pages. Each model registers here as it comes: the task list, the backup
// storage, the four report models, the settings, support, protection-state, application-information
// and pop-up models, in that order; the role enumeration comes last.
void RegisterQmlTypes() {
  qmlRegisterType<TaskListModel>("ov.qt.application.taskList", 1, 0, "TaskListModel");
  qmlRegisterType<BackupModel>("ov.qt.application.backupInfo", 1, 0, "BackupInfoModel");
  qmlRegisterType<ComponentsInfoModel>("ov.qt.application.reportsData", 1, 0, "ComponentsInfoModel");
  qmlRegisterType<StatisticsProviderModel>("ov.qt.application.reportsData", 1, 0, "StatisticsProviderModel");
  qmlRegisterType<EventsListModel>("ov.qt.application.reportsData", 1, 0, "EventsListModel");
  qmlRegisterType<EventModel>("ov.qt.application.reportsData", 1, 0, "EventModel");
  qmlRegisterType<SettingsModel>("ov.qt.application.settings", 1, 0, "SettingsModel");
  qmlRegisterType<SupportInfoModel>("ov.qt.application.supportInfo", 1, 0, "SupportInfoModel");
  qmlRegisterType<ProtectionStateModel>("ov.qt.application.protectionStateInfo", 1, 0, "ProtectionStateModel");
  qmlRegisterType<AppInfoModel>("ov.qt.application.appInfo", 1, 0, "AppInfoModel");
  qmlRegisterType<PopupEventsModel>("ov.qt.application.popupEvents", 1, 0, "PopupEventsModel");
  qmlRegisterUncreatableMetaObject(UserRole::staticMetaObject, "ov.qt.userRoles", 1, 0, "UserRoles",
                                   "instance of this class cannot be created");
}

// The meta-type of events is registered once per process; later objects reuse the id.
int EventMetaTypeId() {
  static const int id = vul::RegisterEventMetaType();
  return id;
}

// Puts the previous SIGABRT disposition back when the QApplication has been built (or has thrown).
class ScopedAbortHandler {
 public:
  ScopedAbortHandler() {
    struct sigaction action {};
    action.sa_handler = &OnAbortDuringStartup;
    sigemptyset(&action.sa_mask);
    m_installed = ::sigaction(SIGABRT, &action, &m_previous) == 0;
  }
  ~ScopedAbortHandler() {
    if (m_installed) ::sigaction(SIGABRT, &m_previous, nullptr);
  }
  ScopedAbortHandler(const ScopedAbortHandler&) = delete;
  ScopedAbortHandler& operator=(const ScopedAbortHandler&) = delete;

 private:
  struct sigaction m_previous {};
  bool m_installed = false;
};

}  // namespace

void OnAbortDuringStartup(int /*signum*/) { ::_exit(1); }

NuloGuiApp::NuloGuiApp(const vul::loader::StartupData& startupData, int* argc, char** argv)
    : m_argc(argc),
      m_argv(argv),
      m_startupData(&startupData),
      m_translationsFolder(QString::fromUtf8(vul::paths::kTranslationsFolder)) {
  oxa::ObjectModuleAutoLockTyped<NuloGuiApp>::Lock();
  try {
    EventMetaTypeId();
    QGuiApplication::setDesktopSettingsAware(false);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QQuickStyle::setStyle("Default");
    ScopedAbortHandler abortHandler;
    m_application = new QApplication(*m_argc, m_argv);
  } catch (...) {
    oxa::ObjectModuleAutoLockTyped<NuloGuiApp>::Unlock();
    throw;
  }
}

NuloGuiApp::~NuloGuiApp() {
  m_language.clear();
  // The connection's timer must go while its event dispatcher (the application's) still exists.
  delete m_productConnection;
  m_productConnection = nullptr;
  delete m_application;
  m_application = nullptr;
  m_extraSl = nullptr;
  m_sl = nullptr;
  m_tracer = nullptr;
  oxa::ObjectModuleAutoLockTyped<NuloGuiApp>::Unlock();
}

std::uint32_t NuloGuiApp::AddRef() {
  return static_cast<std::uint32_t>(m_refCount.fetch_add(1, std::memory_order_seq_cst) + 1);
}

std::uint32_t NuloGuiApp::Release() {
  return static_cast<std::uint32_t>(m_refCount.fetch_sub(1, std::memory_order_seq_cst) - 1);
}

result_t NuloGuiApp::QueryInterface(oxa::iid_t iid, void** out) {
  if (iid != oxa::iidObject && iid != app_core::loader::iidApplicationController) return oxa::errInterfaceNotSupported;
  if (!out) return oxa::errInvalidArgument;
  AddRef();
  *out = static_cast<app_core::loader::IApplicationController*>(this);
  return oxa::sOk;
}

result_t NuloGuiApp::Reserved() { return oxa::errNotImplemented; }

result_t NuloGuiApp::Run(app_core::loader::IApplicationInfrastructureLoader* applicationInfrastructureLoader,
                         app_core::loader::IApplicationStateReporter* applicationStateReporter) {
  result_t result = applicationStateReporter->StateChanged(app_core::loader::application_state::Starting, 1000,
                                                           app_core::loader::application_control_code::None, oxa::sOk);
  if (OXA_FAILED(result)) {
    TraceFailedResult(GetTracer(), 91,
                      "applicationStateReporter->StateChanged( app_core::loader::application_state::Starting, "
                      "1000, app_core::loader::application_control_code::None, oxa::sOk)",
                      result);
    return result;
  }
  result = applicationInfrastructureLoader->GetRootServiceLocator(m_sl.TypedRef());
  if (OXA_FAILED(result)) {
    m_sl.Detach();
    TraceFailedResult(GetTracer(), 94, "applicationInfrastructureLoader->GetRootServiceLocator(m_sl.Ref())", result);
    return result;
  }

  std::optional<vul::ScopedServiceManagerInitializer> serviceManager;
  oxa::objptr_t<oxa::ITransportInitializer> transport;
  // Undoes what was set up, the reverse of the order it was made in; the root locator goes last.
  auto end = [&] {
    m_tracer = nullptr;
    if (transport) {
      transport->Deinitialize();
      transport = nullptr;
    }
    serviceManager.reset();
    m_sl = nullptr;
  };

  try {
    serviceManager.emplace(false);
    const oxa::types::string16_t basesDirectory;
    const oxa::types::string16_t cacheDirectory;
    const bool saveSettings = false;
    const bool saveData = false;
    result = serviceManager->Init(m_sl.get(), applicationInfrastructureLoader, false, kSettingsFile, kStorageFile,
                                  kManifestFile, kModuleFolder, kStorageFolder, basesDirectory, cacheDirectory,
                                  saveSettings, saveData);
    if (OXA_FAILED(result)) {
      TraceFailedResult(GetTracer(), 117,
                        "serviceManager.Init( m_sl, applicationInfrastructureLoader, false, u\"mivo-gui_settings.vdat\", "
                        "u\"mivo-gui_storage.vdat\", u\"mivo_gui.smf\", u\"/opt/orvane/mivo/lib64/\", "
                        "u\"/var/opt/orvane/mivo/private/storage/vdat-user/\", basesDirectory, cacheDirectory, "
                        "saveSettings, saveData)",
                        result, "Cannot initialize service manager");
      end();
      return result;
    }

    {
      // A refusing object may leave garbage in the out-parameter: it is dropped, never released.
      oxa::objptr_t<oxa::ITransport> transportObject;
      if (OXA_FAILED(m_sl->GetInterface(oxa::iidTransport, 0, transportObject.Ref()))) {
        transportObject.Detach();
        throw std::runtime_error("Cannot initialize transport");
      }
      if (!transportObject ||
          OXA_FAILED(transportObject->QueryInterface(oxa::iidTransportInitializer, transport.Ref()))) {
        transport.Detach();
        throw std::runtime_error("Cannot initialize transport");
      }
      if (!transport) throw std::runtime_error("Cannot initialize transport");
    }

    result = m_sl->GetInterface(oxa::iidTracer, 0, m_tracer.Ref());
    if (OXA_FAILED(result) || !m_tracer) {
      if (OXA_FAILED(result)) m_tracer.Detach();
      if (OXA_SUCCEEDED(result)) result = oxa::errNotFound;
      TraceFailedResult(GetTracer(), 125, "oxa::GetInterface(m_sl, m_tracer.Ref())", result);
      end();
      return result;
    }

    // A locale without a language leaves the language empty, which the product takes as English.
    std::string language;
    std::string localeWithoutCodeset;
    vul::tools::ParseLocale(m_startupData->locale.c_str(), language, localeWithoutCodeset);
    m_language = vul::tools::ToQString(vul::tools::ConvertToSupportedLang(language));

    OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
              "service initializer settings:\n"
                  << kModuleFolder << "\n"
                  << kStorageFolder << "\n"
                  << kSettingsFile << "\n"
                  << kStorageFile << "\n"
                  << kManifestFile << "\n");

    InitSignalHandlers();
    result = RunQtGui();
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "Run" << "unknown exception");
    result = kRunFailed;
  }
  end();
  return result;
}

int NuloGuiApp::RunQtGui() {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "RunQtGui");
  // The vocabulary's display texts trace through the application's tracer while the Qt part runs.
  vul::gui::SetLocalizedTextTracerSource(&vul::gui::GetTracer);
  struct TracerSourceScope {
    ~TracerSourceScope() { vul::gui::SetLocalizedTextTracerSource(nullptr); }
  } tracerSourceScope;
  try {
    delete m_productConnection;
    m_productConnection = nullptr;
    m_productConnection = new ProductConnection(GetServiceLocator(), *m_startupData, nullptr);
    // The link is checked once before the window is made, not first at the timer's first tick a
    // second later: the window's first frame then shows the page for the link as it is (the home
    // page when the service answers) instead of the no-connection page. Connecting is mostly waiting
    // for the service: it runs on a thread of its own while this one readies the translations and
    // the engine, and its result is published before the documents load.
    m_productConnection->StartFirstCheck();

    QTranslator translator;
    bool translatorLoaded = translator.load(m_language, m_translationsFolder);
    if (!translatorLoaded) {
      m_language = QStringLiteral("en");
      translatorLoaded = translator.load(m_language, m_translationsFolder);
    }
    if (translatorLoaded) {
      QCoreApplication::installTranslator(&translator);
      OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "lang " << m_language.toStdString() << " is loaded");
    }

    QString name = qtTrId("Not-localized-application-name");
    if (name.contains(QLatin1String("%1"))) name = name.arg(QLatin1String(kApplicationShortVersion));
    QCoreApplication::setApplicationVersion(QLatin1String(kApplicationVersion));
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setApplicationDisplayName(name);
    QCoreApplication::setOrganizationName(qtTrId("Not-localized-organization-name"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icon-o")));

    qmlRegisterSingletonType(QUrl(QLatin1String(FontsDocumentFor(m_language))), "ov.customFonts", 1, 0,
                             "RobotoFonts");
    RegisterQmlTypes();

    for (int i = 1; i < *m_argc; ++i) {
      if (m_argv[i] && std::string(m_argv[i]) == kTrayOnlyOption) m_trayOnly = true;
    }

    int exitCode = 0;
    {
      // The tools outlive the engine whose documents use them.
      vul::tools::ScreenSaver screenSaver;
      vul::tools::UrlHelper urlHelper;
      vul::tools::CursorPosProvider mousePosition;
      QQmlApplicationEngine engine;
      QQmlContext* context = engine.rootContext();
      context->setContextProperty(QStringLiteral("serviceConnection"), m_productConnection);
      context->setContextProperty(QStringLiteral("screenSaver"), &screenSaver);
      context->setContextProperty(QStringLiteral("urlHelper"), &urlHelper);
      context->setContextProperty(QStringLiteral("isTrayOnly"), m_trayOnly);
      context->setContextProperty(QStringLiteral("mousePosition"), &mousePosition);
      context->setContextProperty(QStringLiteral("onlineHelpLink"), QLatin1String(kOnlineHelpLink));
      context->setContextProperty(QStringLiteral("language"), m_language);

      struct EngineScope {
        QQmlApplicationEngine*& field;
        ~EngineScope() { field = nullptr; }
      } engineScope{m_engine};
      m_engine = &engine;

      m_productConnection->FinishFirstCheck();
      engine.load(QUrl(QLatin1String(kRootDocument)));
      // Without its window the program still runs: it answers the signals and ends as usual.
      if (engine.rootObjects().isEmpty())
        OXA_TRACE(GetTracer(), oxa::traceLevelWarning, "RunQtGui: " << kRootDocument << " did not load");

      exitCode = QCoreApplication::exec();
    }
    delete m_productConnection;
    m_productConnection = nullptr;
    return exitCode != 0 ? 1 : 0;
  } catch (...) {
    delete m_productConnection;
    m_productConnection = nullptr;
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "RunQtGui" << "unknown exception");
    return 1;
  }
}

const char* NuloGuiApp::FontsDocumentFor(const QString& language) {
  if (language.startsWith(QLatin1String("ja"))) return "qrc:/FontsJA.qml";
  if (language.startsWith(QLatin1String("zh"))) return "qrc:/FontsZH.qml";
  return "qrc:/Fonts.qml";
}

void NuloGuiApp::InitSignalHandlers() {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "InitSignalHandlers");
  struct Handler {
    int signum;
    sighandler_t handler;
    int line;
  };
  const Handler handlers[] = {
      {SIGINT, &OnSignal, 306}, {SIGTERM, &OnSignal, 307}, {SIGUSR1, &OnSignal, 308},
      {SIGPIPE, SIG_IGN, 309},  {SIGHUP, SIG_IGN, 310},
  };
  try {
    // The hand-over channel exists before the first handler can run.
    SignalRelay::Instance();
    for (const Handler& h : handlers) {
      const result_t result = SetSignalHandler(h.signum, h.handler);
      if (OXA_FAILED(result)) throw oxa::CheckResultFailedException(kNuloGuiSource, h.line, result);
    }
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "Cannot set signal handlers");
  }
}

result_t NuloGuiApp::SetSignalHandler(int signum, sighandler_t handler) {
  const sighandler_t oldHandler = ::signal(signum, handler);
  if (oldHandler == SIG_ERR) {
    OXA_TRACE(vul::gui::GetTracer(), oxa::traceLevelError,
              oxa::detail::MakeCheckHeader(kNuloGuiSource, 320, "oldHandler != ((__sighandler_t) -1)", "bool")
                  << "result = false"
                  << "Cannot set signal handler for signum=" << signum);
    return kRunFailed;
  }
  if (oldHandler == SIG_DFL || oldHandler == SIG_IGN) return oxa::sOk;
  OXA_TRACE(vul::gui::GetTracer(), oxa::traceLevelError,
            oxa::detail::MakeCheckHeader(kNuloGuiSource, 323,
                                         "(oldHandler == ((__sighandler_t) 0)) || (oldHandler == ((__sighandler_t) 1))",
                                         "bool")
                << "result = false"
                << "Signal handler is already set for signum=" << signum << " to " << (oldHandler != nullptr)
                << " value");
  return kRunFailed;
}

result_t NuloGuiApp::Shutdown() {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "Shutdown");
  return oxa::sOk;
}

const std::shared_ptr<NuloGuiApp>& NuloGuiApp::GetInstance(NuloGuiApp* app, bool reset) {
  // The first call's app is owned by the initialisation itself, so the same call must not own it a
  // second time through the reset below.
  bool madeNow = false;
  static std::shared_ptr<NuloGuiApp> holder = [&] {
    madeNow = true;
    return std::shared_ptr<NuloGuiApp>(app);
  }();
  if (reset && !madeNow && holder.get() != app) holder = std::shared_ptr<NuloGuiApp>(app);
  return holder;
}

std::string NuloGuiApp::GetUiLanguage() const { return m_language.toStdString(); }

oxa::objptr_t<oxa::IServiceLocator> NuloGuiApp::GetRemoteServiceLocator() const {
  oxa::objptr_t<oxa::IServiceLocator> remoteSl;
  if (m_productConnection) remoteSl = m_productConnection->GetRemoteServiceLocator();
  if (!remoteSl) throw oxa::RuntimeError(kNuloGuiSource, kNoConnectionLine, u"No connection to product");
  return remoteSl;
}

oxa::ITracer* GetTracer() noexcept {
  const std::shared_ptr<NuloGuiApp>& app = NuloGuiApp::GetInstance();
  return app ? app->GetTracer() : nullptr;
}

}  // namespace vul::gui
