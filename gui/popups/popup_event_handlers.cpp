// The event handlers of the pop-up model: which fields of an event become its lines, the line of a
// finished custom scan and of a task that did not start, the cloud-network statement link, and the
// report tab that the pop-up opens. All run on the model's events thread.
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <typeinfo>

#include "gui/nulo_gui_app.h"
#include "gui/popups/popups_model.h"
#include "gui/reports_manager/components_info_model.h"
#include "gui/task_manager/task_info.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_utils/app_info.h"
#include "vul_utils/calendar_texts.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/event_type_texts.h"
#include "vul_utils/field_value_texts.h"
#include "vul_utils/qt_text.h"

namespace vul::gui {

using Field = vul::types::AdditionalName;
using Type = vul::types::EventName;
// Maps an event type to the member function that turns it into a pop-up. OnEvent looks handlers up
// here and MakeFilter subscribes to the same keys, so one new row both requests the events and
// routes them. Types that show the same fields can share a handler, since the pop-up's title comes
// from the type and not from the handler.
const PopupEventsModel::DispatchTable& PopupDispatchTable() {
  // Built on the first call and constant afterwards. C++ makes the initialisation of a local
  // static thread-safe, so the GUI thread and the events thread can both read the table without a
  // lock.
  static const PopupEventsModel::DispatchTable table = {
      {Type::TaskStateChanged, &PopupEventsModel::OnTaskStateChanged},
      {Type::ThreatDetected, &PopupEventsModel::OnThreatEvent},
      {Type::ObjectDeleted, &PopupEventsModel::OnObjectAction},
      {Type::ObjectDisinfected, &PopupEventsModel::OnObjectAction},
      {Type::ObjectNotDisinfected, &PopupEventsModel::OnObjectAction},
      {Type::OtherObjectDetected, &PopupEventsModel::OnThreatEvent},
      {Type::TaskNotStarted, &PopupEventsModel::OnTaskNotStarted},
      {Type::EncryptionDetected, &PopupEventsModel::OnAvhbEvent},
      {Type::HostBlocked, &PopupEventsModel::OnAvhbEvent},
      {Type::HostNotBlocked, &PopupEventsModel::OnAvhbEvent},
      {Type::HostUnblocked, &PopupEventsModel::OnAvhbEvent},
      {Type::TavStateChanged, &PopupEventsModel::OnTavStateChanged},
      {Type::PhishingDetected, &PopupEventsModel::OnPhishingDetected},
      {Type::AccessAllowed, &PopupEventsModel::OnAccessEvent},
      {Type::AccessBlocked, &PopupEventsModel::OnAccessEvent},
      {Type::PreviouslyOpenedLinkDetected, &PopupEventsModel::OnPreviouslyOpenedLinkDetected},
      {Type::ContainerStopped, &PopupEventsModel::OnContainerEvent},
      {Type::ContainerSkipped, &PopupEventsModel::OnContainerEvent},
      {Type::ImageSkipped, &PopupEventsModel::OnImageEvent},
      {Type::ImageDeleted, &PopupEventsModel::OnImageEvent},
      {Type::UntrustedCertificateDetected, &PopupEventsModel::OnUntrustedCertificateEvent},
      {Type::UntrustedCertificateAllowed, &PopupEventsModel::OnUntrustedCertificateEvent},
      {Type::UntrustedCertificateBlocked, &PopupEventsModel::OnUntrustedCertificateEvent},
      {Type::TavServiceChanged, &PopupEventsModel::OnTavServiceChanged},
      {Type::ProcessTerminated, &PopupEventsModel::OnProcessTerminationEvent},
      {Type::ProcessNotTerminated, &PopupEventsModel::OnProcessTerminationEvent},
      {Type::ApplicationStartupBlocked, &PopupEventsModel::OnApplicationStartupBlocked},
  };
  return table;
}

namespace {

// StatementPath replaces the language mark in angle brackets; the replacement there counts on the
// mark being six characters long.
constexpr char kStatementTemplate[] = "/opt/orvane/mivo/doc/tav_license.<lang>";

// Gives a task type as a standard string, so that it compares with u"" literals and can be looked
// up in a std::set. The size is passed along, so an embedded zero does not cut the text.
std::u16string Key(const oxa::types::string16_t& text) { return std::u16string(text.data(), text.size()); }

// OnTaskNotStarted ignores a task type that is not listed here. The match is exact, including
// case. ODS is not in the set, so a task of that type that fails to start raises no pop-up.
const std::set<std::u16string>& MonitoringTaskTypes() {
  static const std::set<std::u16string> types = {
      u"OAS",     u"OAFIM", u"AntiVarlok", u"Firewall",          u"DeviceControl",           u"WTP",
      u"RDS",     u"NTP",   u"BehaviorDetection", u"AppControl", u"MIVO4NetworksIntegration"};
  return types;
}

// The first field with the id, or null.
const oxa::types::variant_t* FindField(const vul::Event& event, Field::Type field) {
  // The result points into the event's own data, so it must not be used once the event is gone.
  for (const vul::AdditionalField& entry : event.additionalData)
    if (entry.field == field) return &entry.value;
  return nullptr;
}

// Parses an optional sign and decimal digits to the end; false for anything else.
bool ParseDecimal(const std::u16string& text, std::uint64_t& out) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // Refuses an empty text and a lone sign, which would otherwise come out as 0.
  if (i == text.size()) return false;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - u'0');
    // Tests for overflow before multiplying, because unsigned arithmetic would wrap silently. With
    // value 1844674407370955161 the digit 5 still fits and gives UINT64_MAX, while for the digit 6
    // the limit is 1844674407370955160 and the text is refused.
    if (value > (UINT64_MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  // Negation is done modulo 2^64, as strtoull does it: "-1" gives 18446744073709551615 and "-0"
  // gives 0.
  out = negative ? ~value + 1 : value;
  return true;
}

// An unsigned number from the kinds the service uses for ids, states and reasons.
bool ReadUnsigned(const oxa::types::variant_t& value, std::uint64_t& out) {
  // Nothing is written to out until a value has been accepted, so a false result leaves it as it
  // was.
  if (const auto* v = value.get_if<std::uint32_t>()) { out = *v; return true; }
  if (const auto* v = value.get_if<std::uint64_t>()) { out = *v; return true; }
  if (const auto* v = value.get_if<std::uint16_t>()) { out = *v; return true; }
  if (const auto* v = value.get_if<std::uint8_t>()) { out = *v; return true; }
  // A negative number is refused before the cast, which would turn -1 into the largest 64-bit
  // value and so into a plausible id.
  if (const auto* v = value.get_if<std::int32_t>()) { if (*v < 0) return false; out = static_cast<std::uint64_t>(*v); return true; }
  if (const auto* v = value.get_if<std::int64_t>()) { if (*v < 0) return false; out = static_cast<std::uint64_t>(*v); return true; }
  if (const auto* v = value.get_if<oxa::types::string16_t>()) return ParseDecimal(Key(*v), out);
  if (const auto* v = value.get_if<oxa::types::string8_t>()) {
    std::u16string wide;
    // Widening byte by byte is enough here: ParseDecimal accepts nothing but ASCII signs and
    // digits, so no locale conversion, with its possible exception, is needed.
    for (std::size_t i = 0; i < v->size(); ++i) wide.push_back(static_cast<unsigned char>(v->data()[i]));
    return ParseDecimal(wide, out);
  }
  // A value of some other kind counts as unreadable, which the handlers treat like a missing
  // field.
  return false;
}

// Narrow text is in the locale's encoding; bytes the locale cannot read make the field unreadable,
// as a missing one is, rather than ending the handler.
bool ReadText(const oxa::types::variant_t& value, oxa::types::string16_t& out) {
  if (const auto* v = value.get_if<oxa::types::string16_t>()) { out = *v; return true; }
  if (const auto* v = value.get_if<oxa::types::string8_t>()) {
    try {
      // The length is passed, so the bytes need no terminating zero. The assignment follows the
      // conversion, so a failed one leaves out unchanged; exceptions other than bad_cast go on to
      // the handler's own catch.
      out = oxa::text::Cast<oxa::types::string16_t>(std::string(v->data(), v->size()));
    } catch (const std::bad_cast&) {
      return false;
    }
    return true;
  }
  return false;
}

// Target of the link line that OnTavStateChanged adds. The path is worked out on the first call
// and kept, so a later change of the interface language does not alter it.
const QString& StatementPath() {
  static const QString path = [] {
    std::string text = kStatementTemplate;
    // Without an application object the English document is used.
    const std::string language = NuloGuiApp::GetInstance() ? NuloGuiApp::GetInstance()->GetUiLanguage() : "en";
    // The search goes on behind the inserted text, so a language string that itself held the mark
    // could not make the loop endless. For "de" the path ends in tav_license.de.
    for (std::size_t at = text.find("<lang>"); at != std::string::npos; at = text.find("<lang>", at + language.size()))
      text.replace(at, 6, language);
    return QString::fromStdString(text);
  }();
  return path;
}

// The format is itself a translated text, taken once in the language of the first use. Returning a
// reference to the static keeps the c_str() that AddEventDateInfo passes on valid.
const std::string& DateFormat() {
  static const std::string format = qtTrId("datetime-format-second").toStdString();
  return format;
}

// Returns a translation id, not a text to show: the caller passes it through qtTrId. Reasons 0, 1,
// 2 and 5 have texts of their own; 3, 4 and everything above 5 share the general one, so a reason
// number that is new to this code still gives a readable line.
const char* ReasonTextId(std::uint64_t reason) {
  switch (reason) {
    case 0: return "appInfo-file interceptor configuring error";
    case 1: return "appInfo-file interceptor driver error";
    case 2: return "appInfo-network services error";
    case 5: return "appInfo-network interceptor driver error";
    default: return "appInfo-internal issue";
  }
}

}  // namespace

// Chooses how a field's value is highlighted. A field that is not in the map gets InfoFormatNone,
// the same as one listed with it; AccessUniqueProcessId, for example, is shown plain that way.
// InfoFormatLink does not come from here: OnTavStateChanged sets it by hand.
PopupEventsModel::InfoFormat PopupEventsModel::GetFieldFormat(std::uint32_t fieldId) {
  static const std::map<std::uint32_t, InfoFormat> formats = {
      {Field::DetectType, InfoFormatBold}, {Field::DetectName, InfoFormatRed},   {Field::FileName, InfoFormatNone},
      {Field::URL, InfoFormatNone},        {Field::ContainerId, InfoFormatNone}, {Field::ImageId, InfoFormatNone},
      {Field::HostName, InfoFormatBold},   {Field::CryptorName, InfoFormatRed},  {Field::PhishingUrl, InfoFormatRed},
      {Field::Domain, InfoFormatNone},     {Field::CertificateStatus, InfoFormatNone}};
  const auto it = formats.find(fieldId);
  return it == formats.end() ? InfoFormatNone : it->second;
}

// Reports a missing field by result code instead of throwing, because its two callers differ:
// AddMandatoryFieldsInfo turns the failure into an exception, AddOptionalFieldsInfo skips the
// line. On failure out is left untouched.
result_t PopupEventsModel::GetLocalizedFieldValue(const vul::Event& event, Field::Type field, QString& out) {
  const oxa::types::variant_t* value = FindField(event, field);
  if (!value) {
    // Optional fields pass through here too, so this trace also appears for events that go on to
    // give a complete pop-up.
    OXA_TRACE_IMPORTANT(GetTracer(),
                        oxa::detail::MakeCheckHeader(__FILE__, __LINE__, "event.GetAdditionalData(fieldName, data)",
                                                     "OXA_SUCCEEDED(_result)")
                            << "result = " << oxa::detail::MakeResultFormatter(oxa::errUnspecified)
                            << " failed to get " << vul::types::ToString(field) << " from "
                            << vul::types::ToString(event.type));
    return oxa::errUnspecified;
  }
  GetLocalizedAdditionalValue(field, *value, out);
  return oxa::sOk;
}

void PopupEventsModel::AddMandatoryFieldsInfo(const vul::Event& event, const FieldsVector& fields,
                                              EventFieldsInfo& lines) {
  OXA_TRACE_VERBOSE(GetTracer(), "static void vul::gui::PopupEventsModel::AddMandatoryFieldsInfo(...)");
  // The order of the ids in the vector is the order of the lines, and later of the rows in the
  // model.
  for (const Field::Type field : fields) {
    EventFieldInfo line;
    line.fieldId = static_cast<std::uint32_t>(field);
    GetLocalizedAdditionalName(field, line.name);
    // The exception leaves the whole handler before AddNewEvent, so an event without one of its
    // mandatory fields raises no pop-up at all, not one with a gap.
    OXA_CHECK_RESULT_THROW(GetLocalizedFieldValue(event, field, line.value),
                           "Mandatory field " << vul::types::ToString(field) << " is missing");
    line.format = static_cast<std::uint8_t>(GetFieldFormat(line.fieldId));
    lines.push_back(std::move(line));
  }
}

void PopupEventsModel::AddOptionalFieldsInfo(const vul::Event& event, const FieldsVector& fields,
                                             EventFieldsInfo& lines) {
  OXA_TRACE_VERBOSE(GetTracer(), "static void vul::gui::PopupEventsModel::AddOptionalFieldsInfo(...)");
  for (const Field::Type field : fields) {
    EventFieldInfo line;
    // The value is read first, so a missing field adds neither a name nor an empty line. An
    // exception from the localisation is not swallowed here and still ends the handler.
    if (OXA_FAILED(GetLocalizedFieldValue(event, field, line.value))) continue;
    line.fieldId = static_cast<std::uint32_t>(field);
    GetLocalizedAdditionalName(field, line.name);
    line.format = static_cast<std::uint8_t>(GetFieldFormat(line.fieldId));
    lines.push_back(std::move(line));
  }
}

// Appends the time of the event itself, taken from event.date and not from an additional field, so
// this line cannot be missing.
void PopupEventsModel::AddEventDateInfo(const vul::Event& event, EventFieldsInfo& lines) {
  OXA_TRACE_VERBOSE(GetTracer(), "static void vul::gui::PopupEventsModel::AddEventDateInfo(...)");
  EventFieldInfo line;
  // The id is borrowed to give the line a field number; the name is set by hand below instead of
  // being looked up from that id.
  line.fieldId = Field::LastAccessTime;
  line.name = qtTrId("reports-Date:");
  line.value = QString::fromStdString(vul::utils::DateToString(static_cast<time_t>(event.date), DateFormat().c_str()));
  line.format = InfoFormatNone;
  lines.push_back(std::move(line));
}

// Joins the event, its lines and the report tab into the entry that AddNewEvent queues. A caller
// that knows the tab passes tabId; with null the tab is derived from the event's TaskType field.
EventDescription PopupEventsModel::MakeEventDescription(const vul::Event& event, const EventFieldsInfo& lines,
                                                        const std::uint32_t* tabId) {
  EventDescription entry;
  entry.event = event;
  entry.fields = lines;
  if (tabId) {
    entry.tabId = *tabId;
  } else {
    oxa::types::string16_t taskType;
    const oxa::types::variant_t* value = FindField(event, Field::TaskType);
    // Without a readable TaskType, tabId keeps the value that EventDescription starts with; the
    // field is not required, so this is no error.
    if (value && ReadText(*value, taskType)) {
      const std::optional<int> source = GetComponentIdByTaskType(taskType);
      // A task type that has no component of its own opens tab 0.
      entry.tabId = source ? static_cast<std::uint32_t>(*source) : 0u;
    }
  }
  // SetCurrentEventInfo reads this flag to choose between the two link texts.
  entry.isTaskNotStarted = event.type == Type::TaskNotStarted;
  return entry;
}

// Common body of the handlers whose lines come straight from event fields. Null for optional means
// there are no such fields; a null signature leaves out the entry trace and gives a failure an
// empty prefix.
result_t PopupEventsModel::FieldDrivenHandler(const vul::Event& event, const char* signature,
                                              const FieldsVector& mandatory, const FieldsVector* optional,
                                              bool withDate) {
  if (signature) OXA_TRACE_INFO(GetTracer(), signature);
  try {
    EventFieldsInfo lines;
    // Lines are gathered in a local vector in the order mandatory, optional, date. Queuing comes
    // last, so a failure in one of the steps leaves no half-built pop-up behind.
    AddMandatoryFieldsInfo(event, mandatory, lines);
    if (optional) AddOptionalFieldsInfo(event, *optional, lines);
    if (withDate) AddEventDateInfo(event, lines);
    AddNewEvent(MakeEventDescription(event, lines));
    return oxa::sOk;
  } catch (...) {
    // Exceptions stop here and become the result code that OnEvent hands back to the events
    // processor.
    return oxa::TraceCurrentException(GetTracer(), signature ? signature : "");
  }
}

// The type and name of the threat must be there; where it was found varies, so file, link,
// container and image are optional. An event with DetectType, DetectName and FileName gives three
// lines, and one without DetectName gives no pop-up.
result_t PopupEventsModel::OnThreatEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::DetectType, Field::DetectName};
  static const FieldsVector optional = {Field::FileName, Field::URL, Field::ContainerId, Field::ImageId};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnThreatEvent(const vul::Event&)",
                            mandatory, &optional, false);
}

// Serves deleted, disinfected and not disinfected objects alike: the lines are the same, and the
// title from GetPopupName is what tells them apart.
result_t PopupEventsModel::OnObjectAction(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::FileName};
  static const FieldsVector optional = {Field::ContainerId, Field::ImageId};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnObjectAction(const vul::Event&)",
                            mandatory, &optional, false);
}

// Both the host and the cryptor name are required, also for the events about blocking and
// unblocking a host; they are shown bold and red.
result_t PopupEventsModel::OnAvhbEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::HostName, Field::CryptorName};
  static const FieldsVector optional = {Field::ContainerId, Field::ImageId};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnAvhbEvent(const vul::Event&)", mandatory,
                            &optional, false);
}

// Shows two addresses, and needs both: URL stays plain, while GetFieldFormat colours PhishingUrl
// red.
result_t PopupEventsModel::OnPhishingDetected(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::DetectType, Field::URL, Field::PhishingUrl};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnPhishingDetected(const vul::Event&)",
                            mandatory, nullptr, false);
}

// Allowed and blocked access give the same three lines, with the detect type in bold and the other
// two plain.
result_t PopupEventsModel::OnAccessEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::DetectType, Field::DetectionMethod, Field::URL};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnAccessEvent(const vul::Event&)",
                            mandatory, nullptr, false);
}

// Uses the same fields as OnAccessEvent but stays a handler of its own, so that the traces carry
// its name.
result_t PopupEventsModel::OnPreviouslyOpenedLinkDetected(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::DetectType, Field::DetectionMethod, Field::URL};
  return FieldDrivenHandler(
      event, "result_t vul::gui::PopupEventsModel::OnPreviouslyOpenedLinkDetected(const vul::Event&)", mandatory,
      nullptr, false);
}

// A container event has a single line, the container's id, and without that field no pop-up
// appears.
result_t PopupEventsModel::OnContainerEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::ContainerId};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnContainerEvent(const vul::Event&)",
                            mandatory, nullptr, false);
}

// Counterpart of OnContainerEvent for images, with ImageId as the one required line.
result_t PopupEventsModel::OnImageEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::ImageId};
  return FieldDrivenHandler(event, "result_t vul::gui::PopupEventsModel::OnImageEvent(const vul::Event&)", mandatory,
                            nullptr, false);
}

// The three certificate events differ in title alone; domain and certificate status are both
// required and both shown plain.
result_t PopupEventsModel::OnUntrustedCertificateEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::Domain, Field::CertificateStatus};
  return FieldDrivenHandler(
      event, "result_t vul::gui::PopupEventsModel::OnUntrustedCertificateEvent(const vul::Event&)", mandatory,
      nullptr, false);
}

// Passes no signature, so entry is not traced here; OnEvent has already traced the event's type
// number.
result_t PopupEventsModel::OnProcessTerminationEvent(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::FileName, Field::AccessUniqueProcessId};
  return FieldDrivenHandler(event, nullptr, mandatory, nullptr, false);
}

// The one handler that asks for the date: its pop-up has two lines, the file and then the time of
// the event.
result_t PopupEventsModel::OnApplicationStartupBlocked(const vul::Event& event) {
  static const FieldsVector mandatory = {Field::FileName};
  return FieldDrivenHandler(event, nullptr, mandatory, nullptr, true);
}

// Queues an entry without lines, so rowCount gives 0 for it. SetCurrentEventInfo marks this event
// type as NoFieldsEvent, and the title carries the message.
result_t PopupEventsModel::OnTavServiceChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::PopupEventsModel::OnTavServiceChanged(const vul::Event&)");
  try {
    AddNewEvent(MakeEventDescription(event, EventFieldsInfo()));
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "OnTavServiceChanged: ");
  }
}

result_t PopupEventsModel::OnTavStateChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::PopupEventsModel::OnTavStateChanged(const vul::Event&)");
  try {
    // Only unsigned numbers and decimal texts count; anything else, or no field, is 0.
    std::uint64_t acceptance = 0;
    if (const oxa::types::variant_t* value = FindField(event, Field::TavAcceptance)) {
      // ReadUnsigned would accept more kinds than are meant to count here. A uint32 1 or the text
      // "1" gives 1, whereas an int32 1 or the text "yes" gives 0 and so brings up the link.
      const bool usable = value->get_if<std::uint32_t>() || value->get_if<std::uint64_t>() ||
                          value->get_if<oxa::types::string16_t>() || value->get_if<oxa::types::string8_t>();
      if (!usable || !ReadUnsigned(*value, acceptance)) acceptance = 0;
    }
    EventFieldsInfo lines;
    // TavState is required and comes first; if it is missing, the exception also prevents the link
    // line.
    static const FieldsVector mandatory = {Field::TavState};
    AddMandatoryFieldsInfo(event, mandatory, lines);
    // The statement is offered while acceptance is 0, which includes a missing or unusable field;
    // another value leaves the state line alone.
    if (acceptance == 0) {
      EventFieldInfo line;
      // The line has no name, just a value marked as a link. Its id is Path and not FileName, so
      // data() answers false for fieldIsPath.
      line.fieldId = Field::Path;
      line.value = StatementPath();
      line.format = InfoFormatLink;
      lines.push_back(std::move(line));
    }
    AddNewEvent(MakeEventDescription(event, lines));
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "OnTavStateChanged: ");
  }
}

// Raises a pop-up for a finished custom scan and passes over other task events in silence. The
// checks run in the order task id, task info, task kind, state, and only then are statistics
// fetched, so the events that are ignored cost no statistics query.
result_t PopupEventsModel::OnTaskStateChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::PopupEventsModel::OnTaskStateChanged(const vul::Event&)");
  try {
    std::uint64_t taskId = 0;
    const oxa::types::variant_t* idValue = FindField(event, Field::TaskId);
    if (!idValue || !ReadUnsigned(*idValue, taskId))
      OXA_THROW_RESULT(oxa::errUnspecified, "There is no TaskId field in task event!");

    const auto& app = NuloGuiApp::GetInstance();
    OnDemandTaskListActions actions(app->GetServiceLocator());
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = app->GetRemoteServiceLocator();
    vul::gui::TaskInfo task;
    const result_t found = actions.GetTaskInfo(remoteSl.get(), vul::tools::ToString(taskId), task);
    // A task that the current user may not see is an expected case: it ends without a pop-up and
    // without an error, while other failures of the query are thrown.
    if (found == oxa::errAccessDenied) {
      OXA_TRACE_IMPORTANT(GetTracer(), (oxa::detail::SourceLocation{__FILE__, __LINE__})
                                           << ", current user doesn't have an access to " << taskId << " task info");
      return oxa::sOk;
    }
    if (OXA_FAILED(found)) OXA_THROW_RESULT(found, "Error while taking task info");

    // Must come before the state is read, so that an event of some other task without a TaskState
    // field is ignored instead of reported as an error.
    if (!task.isTemporary || Key(task.taskType) != u"ODS") return oxa::sOk;

    std::uint64_t state = 0;
    const oxa::types::variant_t* stateValue = FindField(event, Field::TaskState);
    if (!stateValue || !ReadUnsigned(*stateValue, state))
      OXA_THROW_RESULT(oxa::errUnspecified, "There is no TaskState field in task event!");
    OXA_TRACE_INFO(GetTracer(), "Got info about temporary ODS task " << taskId << ", current state: " << state);
    // A state other than stopped gives no pop-up, so the scan is announced when it ends and not
    // while it changes state on the way.
    if (state != vul::core::TaskStateStopped) return oxa::sOk;

    vul::OxsStatistic statistic;
    // Statistics that came with the task info are preferred, which saves a second query to the
    // service.
    if (task.statistics) {
      OXA_TRACE_INFO(GetTracer(), "Use offline statistics");
      statistic = *task.statistics;
    } else {
      OXA_TRACE_INFO(GetTracer(), "Try to get statistitcs from the product");
      if (OXA_FAILED(actions.GetTaskStatistics(remoteSl.get(), task.taskName, statistic))) {
        OXA_TRACE_INFO(GetTracer(), "Failed to get statistics from the product");
        // Discards whatever the failed query may have filled in; the pop-up about the finished
        // scan still appears.
        statistic = vul::OxsStatistic();
      }
    }
    const std::int64_t threats = static_cast<std::int64_t>(statistic.scanStatistic.threatsFound);
    EventFieldInfo line;
    // The DetectName id is borrowed for the result line. The format is therefore set directly
    // below, since GetFieldFormat would colour this id red.
    line.fieldId = Field::DetectName;
    // The plural form of qtTrId takes an int, so the count is capped: 3000000000 threats are shown
    // as 2147483647. Counts below 1 use the separate text.
    line.value = threats < 1 ? qtTrId("popup-No threats found.")
                             : qtTrId("popup-n threats found (formatted)", threats > INT32_MAX ? INT32_MAX
                                                                                               : static_cast<int>(threats));
    line.format = InfoFormatNone;
    // The tab is fixed, so MakeEventDescription does not look at the event's TaskType.
    const std::uint32_t tab = ComponentsInfoModel::ODS;
    AddNewEvent(MakeEventDescription(event, EventFieldsInfo{line}, &tab));
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "OnTaskStateChanged: ");
  }
}

// Builds one line that holds the task's title and the reason why it did not start, and opens the
// report tab of the component concerned.
result_t PopupEventsModel::OnTaskNotStarted(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::PopupEventsModel::OnTaskNotStarted(const vul::Event&)");
  try {
    oxa::types::string16_t taskType;
    const oxa::types::variant_t* typeValue = FindField(event, Field::TaskType);
    if (!typeValue || !ReadText(*typeValue, taskType))
      OXA_THROW_RESULT(oxa::errUnspecified, "There is no TaskType field in task event!");
    // Tested before the other fields are read, so an event of an unlisted task type is passed over
    // even when the rest of it is incomplete.
    if (MonitoringTaskTypes().count(Key(taskType)) == 0) return oxa::sOk;

    oxa::types::string16_t taskName;
    const oxa::types::variant_t* nameValue = FindField(event, Field::TaskName);
    // The name is required although it serves just as a fallback for the title; an event without
    // it gives no pop-up.
    if (!nameValue || !ReadText(*nameValue, taskName))
      OXA_THROW_RESULT(oxa::errUnspecified, "Cannot extract TaskName from event");
    std::uint64_t reason = 0;
    const oxa::types::variant_t* reasonValue = FindField(event, Field::TaskNotStartedReason);
    if (!reasonValue || !ReadUnsigned(*reasonValue, reason))
      OXA_THROW_RESULT(oxa::errUnspecified, "Cannot extract TaskNotStartedReason from event");
    const QString reasonText = qtTrId(ReasonTextId(reason));
    std::uint64_t taskId = 0;
    const oxa::types::variant_t* idValue = FindField(event, Field::TaskId);
    if (!idValue || !ReadUnsigned(*idValue, taskId))
      OXA_THROW_RESULT(oxa::errUnspecified, "Cannot extract TaskId from event");
    QString title;
    GetLocalizedTaskName(taskId, title);
    // The localised name found by task id is preferred; the name in the event is used when that
    // lookup gives nothing.
    if (title.isEmpty()) title = vul::tools::Utf16ToQString(taskName);

    // Both arguments in one pass, so a "%2" inside the task title stays as it is.
    EventFieldInfo line;
    line.fieldId = Field::TaskNotStartedReason;
    const QString format = qtTrId("Task not started reason (two)");
    // When a translation is missing, qtTrId returns the id itself, which has no place markers;
    // arg() would then have nothing to replace and would log a warning, so the text is used as it
    // is.
    line.value = format.contains(QLatin1String("%1")) ? format.arg(title, reasonText) : format;
    line.format = InfoFormatNone;
    const std::optional<int> source = GetComponentIdByTaskType(taskType);
    // The same fallback to tab 0 as in MakeEventDescription; the type has been read already, so
    // the result is passed in.
    const std::uint32_t tab = source ? static_cast<std::uint32_t>(*source) : 0u;
    AddNewEvent(MakeEventDescription(event, EventFieldsInfo{line}, &tab));
    return oxa::sOk;
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "OnTaskNotStarted: ");
  }
}

}  // namespace vul::gui
