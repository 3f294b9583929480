/*
 * Fills the support page's properties by asking the service, and asks again whenever an event says
 * the answer may have changed. The constructor subscribes first and then runs every read once;
 * later the handler table maps an event to a member function that repeats the matching reads. A
 * change made by the user takes the long way round: it is sent to the service, and the shown
 * on/off state moves only when the settings event brings it back. The selected trace level sits
 * outside the instances, and each change to it is signalled through the set of live models.
 */
#include "gui/support/support_info_model.h"

#include <set>
#include <string>

#include <QSysInfo>

#include "gui/common/policy_queries.h"
#include "gui/nulo_gui_app.h"
#include "gui/settings_manager/product_settings_actions.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_common/app_settings.h"
#include "vul_utils/event.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

namespace {

constexpr char kKnowledgeBaseLink[] = "knowledge_base";
constexpr char kSupportLink[] = "support";

// The process's selection and the instances that show it; GUI thread only.
SupportInfoModel::TraceLevels g_selectedTraceLevel = SupportInfoModel::TraceLevelNotDetailed;

// Holds plain pointers without owning them: the constructor adds the instance and the destructor
// takes it out, so the set names only live models.
std::set<SupportInfoModel*>& Instances() {
  static std::set<SupportInfoModel*> instances;
  return instances;
}

// Built once per process.
const QString& OperatingSystem() {
  static const QString text = QSysInfo::prettyProductName() + " (" + QSysInfo::kernelVersion() + ")";
  return text;
}

// Translated at the first use and kept for the process.
const QString& NotLoadedText() {
  static const QString text = qtTrId("support-AVBases are not loaded");
  return text;
}

// Asked for at each call and not kept, so every read or change goes through the connection of that
// moment. Callers do this inside their try block, because having no connection must not end in an
// exception that leaves the model.
oxa::objptr_t<oxa::IServiceLocator> RemoteLocator() { return NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); }

}  // namespace

// The same table gives the constructor its list of event types and OnEvent its dispatch, so one
// new entry both subscribes to an event and handles it.
const std::map<int, SupportInfoModel::Handler>& SupportInfoModel::HandlerTable() {
  using Type = vul::types::EventName;
  static const std::map<int, Handler> table = {
      {Type::ApplicationSettingsChanged, &SupportInfoModel::OnApplicationSettingsChanged},
      {Type::BasesApplied, &SupportInfoModel::OnAVBasesStateChanged},
  };
  return table;
}

SupportInfoModel::SupportInfoModel(QObject* parent) : QObject(parent) {
  OXA_TRACE_INFO(GetTracer(), "vul::gui::SupportInfoModel::SupportInfoModel(QObject*)");
  // The enumerations cross signal spies and QML by their full names.
  static const int levelType = qRegisterMetaType<TraceLevels>("vul::gui::SupportInfoModel::TraceLevels");
  static const int policyType = qRegisterMetaType<PolicyType>("vul::gui::SupportInfoModel::PolicyType");
  Q_UNUSED(levelType);
  Q_UNUSED(policyType);
  Instances().insert(this);

  m_actions = std::make_shared<ProductSettingsActions>(NuloGuiApp::GetInstance()->GetServiceLocator());
  // Without events the page still shows what it read here.
  m_events.Subscribe(this, u"SupportInfoModel", EventTypesOf(HandlerTable()),
                     [this](const vul::Event& event) { return OnEvent(event); });
  // These reads come after the subscription, so a change reported in between still leads to a
  // fresh read and is not lost.
  SetOsInfo(OperatingSystem());
  SetKbLink(QString::fromLatin1(kKnowledgeBaseLink));
  SetSupportLink(QString::fromLatin1(kSupportLink));
  SetSettingsChanging(false);
  SetAvBasesDateInfo();
  SetProductTraceInfo();
  SetPolicyTypeInfo();
}

SupportInfoModel::~SupportInfoModel() {
  OXA_TRACE_INFO(GetTracer(), "virtual vul::gui::SupportInfoModel::~SupportInfoModel()");
  // Goes first, so that a change of the shared level can no longer signal through an object that
  // is being destroyed.
  Instances().erase(this);
  // After this no handler runs; events already posted go with the object.
  m_events.Unsubscribe();
  blockSignals(true);
}

void SupportInfoModel::ResetSelectedTraceLevelForTests() { SetSharedTraceLevel(TraceLevelNotDetailed); }

SupportInfoModel::TraceLevels SupportInfoModel::productTraceLevel() const { return g_selectedTraceLevel; }

void SupportInfoModel::setProductTraceLevel(TraceLevels traceLevel) { SetSharedTraceLevel(traceLevel); }

// The new level is stored before anyone is told, so a slot that reads productTraceLevel from any
// instance already gets it. An equal level returns early and signals nothing.
void SupportInfoModel::SetSharedTraceLevel(TraceLevels traceLevel) {
  if (g_selectedTraceLevel == traceLevel) return;
  g_selectedTraceLevel = traceLevel;
  for (SupportInfoModel* instance : Instances()) emit instance->productTraceLevelChanged(traceLevel);
}

void SupportInfoModel::SetAvBasesDateInfo() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::SupportInfoModel::SetAvBasesDateInfo()");
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    std::string text;
    const result_t result = m_actions->GetAvBasesDate(remoteSl.get(), text);
    // A failed call and an empty text both show as not loaded. An exception skips this line, so
    // the earlier text stays, which is the empty string if the constructor's read was the one that
    // threw.
    SetAvBasesDate(OXA_FAILED(result) || text.empty() ? NotLoadedText() : QString::fromStdString(text));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot update product info");
  }
}

void SupportInfoModel::SetProductTraceInfo() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::SupportInfoModel::SetProductTraceInfo()");
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    vul::settings::AppSettings settings;
    const result_t result = m_actions->GetAppSettings(remoteSl.get(), settings);
    // Only a good read says the user may read them, and only a refusal says the user may not; any
    // other failure (1 among them: an empty or foreign structure) tells nothing and changes nothing.
    if (result == oxa::errAccessDenied) SetAppSettingsAreAccessible(false);
    // Throwing skips everything below, so the on/off state, level and folder stay as they were,
    // also after a refusal. A result such as 1 is not a failure code, hence the substitute
    // errUnspecified.
    if (result != oxa::sOk)
      OXA_THROW_RESULT(OXA_FAILED(result) ? result : oxa::errUnspecified, "Failed to get application settings");
    SetAppSettingsAreAccessible(true);
    // Level 0 means off and says nothing about the selection. After 3 and then 0 from the service,
    // the selected level is still 3, and the next toggle sends 3 again.
    if (settings.traceLevel != 0) {
      SetSharedTraceLevel(static_cast<TraceLevels>(settings.traceLevel));
      SetProductTracesTurnedOn(true);
    } else {
      SetProductTracesTurnedOn(false);
    }
    SetTracingTraceFolder(QString::fromStdString(oxa::text::Utf16ToUtf8(settings.traceFolder)));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot update product info");
  }
}

void SupportInfoModel::SetPolicyTypeInfo() {
  try {
    SetPolicyType(static_cast<PolicyType>(vul::gui::policy::GetPolicyType()));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot update the policy type");
  }
}

// While traces are on, choosing the level already selected is sent again: the shared setter
// returns early, but the send below does not depend on it.
void SupportInfoModel::setSelectedTraceLevel(TraceLevels traceLevel) {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::SupportInfoModel::setSelectedTraceLevel(TraceLevels)"
                                       << "(" << static_cast<int>(traceLevel) << ")");
  SetSharedTraceLevel(traceLevel);
  if (!m_productTracesTurnedOn) return;  // waits for the next toggle
  SendTraceLevel(static_cast<std::uint32_t>(g_selectedTraceLevel));
}

void SupportInfoModel::toggleTraceLevel() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::SupportInfoModel::toggleTraceLevel()");
  // The flag is the state the service last reported, not the last request. With traces on, a
  // second toggle before the settings event arrives sends 0 once more.
  SendTraceLevel(m_productTracesTurnedOn ? 0u : static_cast<std::uint32_t>(g_selectedTraceLevel));
}

// Exceptions are caught here so that settingsChanging always returns to false. Each call therefore
// signals twice, true and then false, even without a connection.
void SupportInfoModel::SendTraceLevel(std::uint32_t level) {
  SetSettingsChanging(true);
  try {
    // The result is not looked at: the page follows the settings the service reports (event 23).
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    m_actions->ChangeTraceLevel(remoteSl.get(), level);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot change the trace level");
  }
  SetSettingsChanging(false);
}

result_t SupportInfoModel::OnEvent(const vul::Event& event) {
  return DispatchEvent(this, HandlerTable(), event, "result_t vul::gui::SupportInfoModel::OnEvent(const vul::Event&)");
}

// Each read catches its own exceptions, so a failed settings read does not keep the policy from
// being refreshed, and the handler reports success either way.
result_t SupportInfoModel::OnApplicationSettingsChanged(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SupportInfoModel::OnApplicationSettingsChanged(const vul::Event&)");
  SetProductTraceInfo();
  SetPolicyTypeInfo();
  return oxa::sOk;
}

result_t SupportInfoModel::OnAVBasesStateChanged(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SupportInfoModel::OnAVBasesStateChanged(const vul::Event&)");
  SetAvBasesDateInfo();
  return oxa::sOk;
}

// This and the setters below keep one pattern: an equal value is dropped, so repeated reads do not
// signal, and the member is stored before the signal, so a slot reading the property sees the new
// value.
void SupportInfoModel::SetAvBasesDate(const QString& value) {
  if (m_avBasesDate == value) return;
  m_avBasesDate = value;
  emit avBasesDateChanged(value);
}

void SupportInfoModel::SetOsInfo(const QString& value) {
  if (m_osInfo == value) return;
  m_osInfo = value;
  emit osInfoChanged(value);
}

void SupportInfoModel::SetKbLink(const QString& value) {
  if (m_kbLink == value) return;
  m_kbLink = value;
  emit kbLinkChanged(value);
}

void SupportInfoModel::SetSupportLink(const QString& value) {
  if (m_supportLink == value) return;
  m_supportLink = value;
  emit supportLinkChanged(value);
}

void SupportInfoModel::SetTracingTraceFolder(const QString& value) {
  if (m_tracingTraceFolder == value) return;
  m_tracingTraceFolder = value;
  emit tracingTraceFolderChanged(value);
}

void SupportInfoModel::SetSettingsChanging(bool value) {
  if (m_settingsChanging == value) return;
  m_settingsChanging = value;
  emit settingsChangingChanged(value);
}

void SupportInfoModel::SetProductTracesTurnedOn(bool value) {
  if (m_productTracesTurnedOn == value) return;
  m_productTracesTurnedOn = value;
  emit productTracesTurnedOnChanged(value);
}

void SupportInfoModel::SetAppSettingsAreAccessible(bool value) {
  if (m_appSettingsAreAccessible == value) return;
  m_appSettingsAreAccessible = value;
  emit appSettingsAreAccessibleChanged(value);
}

void SupportInfoModel::SetPolicyType(PolicyType value) {
  if (m_policyType == value) return;
  m_policyType = value;
  emit policyTypeChanged(value);
}

}  // namespace vul::gui
