/*
 * Turns product events into display texts and shows the selected event as a list of label and text
 * rows. FillDetails writes a description into the object passed to it and leaves the model's own
 * state alone. setCurrentEventIdx asks m_eventSource for the event and description of a row,
 * stores both in m_currentEvent inside a model reset, and then signals changes of title and
 * availability. rowCount and data read that stored pair, so the rows change only through a
 * selection. The main texts are made separately, so one that fails falls back without losing the
 * others.
 */
#include "gui/reports_manager/event_model.h"

#include <array>
#include <ctime>
#include <exception>
#include <string>

#include <QMetaEnum>

#include "gui/nulo_gui_app.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_common/variant_to_string.h"
#include "vul_utils/calendar_texts.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/event_type_texts.h"
#include "vul_utils/field_value_texts.h"
#include "vul_utils/qt_text.h"

namespace vul::gui {

namespace {

using Field = vul::types::AdditionalName;

// Stands in for an initiator or a field value whose text could not be made, so the reader sees
// that something was there.
constexpr char kCorrupted[] = "<CORRUPTED>";
// One code for both cases, a missing field and a value that cannot be converted; callers cannot
// tell them apart.
constexpr result_t kNoFieldText = OXA_RESULT(0x8000004Bu);

// The length is passed explicitly, so a zero byte inside the text does not cut it short.
QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The date and time format of the report, as UTF-8, translated on first use and kept.
const std::string& MinuteFormat() {
  // A translator installed after the first call no longer changes the format.
  static const std::string format = qtTrId("datetime-format-min").toUtf8().toStdString();
  return format;
}

QString FormatEventTime(std::int64_t seconds) {
  return FromUtf8(vul::utils::DateToString(static_cast<time_t>(seconds), MinuteFormat().c_str()));
}

// The escapes of the control characters 7 to 13 in object names; other bytes stand for themselves.
const std::array<const char*, 256>& EscapeTable() {
  static const std::array<const char*, 256> table = [] {
    // The braces set all entries to null, and null means that the byte is copied unchanged.
    std::array<const char*, 256> built{};
    built['\a'] = "\\a";
    built['\b'] = "\\b";
    built['\t'] = "\\t";
    built['\n'] = "\\n";
    built['\v'] = "\\v";
    built['\f'] = "\\f";
    built['\r'] = "\\r";
    return built;
  }();
  return table;
}

QString EscapedObjectName(const oxa::types::string16_t& text) {
  const std::string native = oxa::text::ToNativeString(text);
  const auto& escapes = EscapeTable();
  std::string escaped;
  escaped.reserve(native.size());
  for (char c : native) {
    // Plain char may be signed; without the cast, bytes above 127, as in non-ASCII names, could
    // index before the table.
    const char* escape = escapes[static_cast<unsigned char>(c)];
    if (escape)
      escaped += escape;
    else
      escaped += c;
  }
  return FromUtf8(escaped);
}

// The first field with the id read as a number; false when there is none.
bool FieldNumber(const vul::Event& event, Field::Type field, std::uint32_t& number) {
  oxa::types::variant_t value;
  // On failure number keeps the caller's value, so callers set their default first.
  if (OXA_FAILED(event.GetAdditionalData(field, value))) return false;
  number = detail::NumberOf(value);
  return true;
}

QString SeverityText(std::uint32_t dangerLevel) {
  switch (dangerLevel) {
    case 0:
      return qtTrId("reports-Critical");
    case 1:
      return qtTrId("reports-High");
    case 2:
      return qtTrId("reports-Medium");
    case 3:
      return qtTrId("reports-Low");
    case 4:
      return qtTrId("reports-Informational");
    default:
      return qtTrId("reports-Error");
  }
}

QString DetailsText(const vul::Event& event) {
  oxa::types::string16_t detectName;
  // A detection name takes precedence over a file modification, and the field counts as found even
  // when its text is empty.
  if (OXA_SUCCEEDED(FindEventFieldText(event, Field::DetectName, detectName))) {
    std::uint32_t source = 0;  // Local when the event does not say
    FieldNumber(event, Field::DetectSource, source);
    QString sourceText;
    GetLocalizedDetectSource(source, sourceText);
    // Both texts go into one arg call, so a "%2" inside a detection name is not taken for a
    // placeholder.
    return qtTrId("reports-detect name (source)").arg(FromUtf8(oxa::text::Utf16ToUtf8(detectName)), sourceText);
  }
  std::uint32_t modification = 0;
  if (FieldNumber(event, Field::FileModificationType, modification)) {
    QString text;
    GetLocalizedFileModificationType(modification, text);
    return text;
  }
  return QString();
}

QString DescriptionText(const vul::Event& event) {
  // The order is the priority. An empty text counts as missing: with an empty FileName and a
  // ModuleName "a.so", the result is "a.so".
  for (Field::Type field : {Field::FileName, Field::ModuleName, Field::UpdateSource, Field::Path}) {
    oxa::types::string16_t text;
    if (OXA_SUCCEEDED(FindEventFieldText(event, field, text)) && !text.empty()) return EscapedObjectName(text);
  }
  return QString();
}

QString InitiatorText(const vul::Event& event) {
  if (event.initiator == vul::types::Initiator::User) {
    // The user data carried by the event comes first, then its AccessUserId field; with neither,
    // the general name of the initiator below is used.
    if (event.userInfo) {
      return qtTrId("reports-Initiator info")
          .arg(FromUtf8(oxa::text::Utf16ToUtf8(event.userInfo->userName)), QString::number(event.userInfo->userId));
    }
    oxa::types::variant_t userId;
    if (OXA_SUCCEEDED(event.GetAdditionalData(Field::AccessUserId, userId))) {
      oxa::types::string16_t user;
      // The result is ignored on purpose: user stays empty when the field is missing, and the id
      // is still shown.
      FindEventFieldText(event, Field::AccessUser, user);
      QString idText;
      // Caught here and not left to the caller, so an unreadable id still leaves the user name in
      // the text.
      try {
        idText = FromUtf8(VariantToString(userId));
      } catch (...) {
        idText = QString::fromLatin1(kCorrupted);
      }
      return qtTrId("reports-Initiator info").arg(vul::tools::Utf16ToQString(user), idText);
    }
  }
  QString text;
  GetLocalizedInitiator(event.initiator, text);
  return text;
}

// One member of the description; a member whose text cannot be made gets the fallback.
template <class Make>
QString Member(const char* what, const QString& fallback, Make make) {
  // The fallback replaces only this one text; the exception is traced under the name in what and
  // goes no further.
  try {
    return make();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), what);
    return fallback;
  }
}

}  // namespace

result_t FindEventFieldText(const vul::Event& event, vul::types::AdditionalName::Type field,
                            oxa::types::string16_t& out) {
  try {
    oxa::types::variant_t value;
    if (OXA_FAILED(event.GetAdditionalData(field, value))) return kNoFieldText;
    // out is assigned only after both conversions have succeeded, so it keeps its old content on
    // failure.
    out = oxa::text::Cast<oxa::types::string16_t>(VariantToString(value));
    return oxa::sOk;
  } catch (...) {
    return kNoFieldText;
  }
}

EventModel::EventModel(QObject* parent) : QAbstractListModel(parent) { RegisterDetailedEventInfoMetaType(); }

void EventModel::FillDetails(const vul::Event& event, DetailedEventInfo& info) const {
  OXA_TRACE_VERBOSE(GetTracer(),
                    "void vul::gui::EventModel::FillDetails(const vul::Event&, DetailedEventInfo&) const" << event.id);
  const QString corrupted = QString::fromLatin1(kCorrupted);
  info.eventId = static_cast<qulonglong>(event.id);
  info.dangerLevel = static_cast<uint>(event.dangerLevel);
  info.date = Member("FillDetails: date", QString(), [&] { return FormatEventTime(event.date); });
  info.name = Member("FillDetails: type", QString(), [&] {
    QString text;
    GetLocalizedEventType(event.type, text);
    return text;
  });
  info.details = Member("FillDetails: details", QString(), [&] { return DetailsText(event); });
  info.description = Member("FillDetails: description", QString(), [&] { return DescriptionText(event); });
  info.value = Member("FillDetails: initiator", corrupted, [&] { return InitiatorText(event); });
  // Must follow the four texts it joins. An empty one still leaves its blank: "Scan", "User",
  // "A.txt" and no details give "scan user a.txt ".
  info.searchString = (info.name + QLatin1Char(' ') + info.value + QLatin1Char(' ') + info.description +
                       QLatin1Char(' ') + info.details)
                          .toLower();

  // The caller may pass a description that was filled before; without clearing, the new rows would
  // follow the old ones.
  info.detailRows.clear();
  // Three fixed rows come first, then one for each additional field: an event with 4 fields gets 7
  // rows.
  info.detailRows.reserve(3 + static_cast<int>(event.additionalData.size()));
  info.detailRows.append({qtTrId("reports-Event ID:"), QString::number(static_cast<qlonglong>(event.id))});
  info.detailRows.append({qtTrId("reports-Date:"), info.date});
  info.detailRows.append({qtTrId("reports-Severity:"), SeverityText(static_cast<std::uint32_t>(event.dangerLevel))});
  for (const vul::AdditionalField& field : event.additionalData) {
    QString label;
    GetLocalizedAdditionalName(field.field, label);
    QString text;
    try {
      GetLocalizedAdditionalValue(field.field, field.value, text);
    } catch (...) {
      // The row is kept with its label, so an unreadable value does not shift or drop the others.
      text = corrupted;
    }
    info.detailRows.append({label, text});
  }
}

void EventModel::setCurrentEventIdx(int row) {
  m_currentEventIdx = row;
  // Deselecting only withdraws the availability flag. The stored event, its rows and the title
  // stay as they were until the next selection.
  if (row == -1) {
    if (m_hasInfo) {
      m_hasInfo = false;
      emit hasInfoChanged(false);
    }
    return;
  }
  bool found = false;
  beginResetModel();
  // The source may throw; catching it between the two reset calls makes sure that endResetModel
  // runs and views do not stay in a half-finished reset.
  try {
    found = m_eventSource && m_eventSource(row, m_currentEvent);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "setCurrentEventIdx");
    found = false;
  }
  // Drops whatever a failed source may already have written, leaving no rows from an earlier or
  // partly filled event.
  if (!found) m_currentEvent = EventDescriptionType();
  endResetModel();
  // The signals come after the reset, so a listener that reads the model finds the new rows.
  // Without an event the old title stays.
  if (found) {
    const QString title = qtTrId("reports-details title")
                              .arg(Member("setCurrentEventIdx: date", QString(),
                                          [&] { return FormatEventTime(m_currentEvent.first.date); }),
                                   m_currentEvent.second.name);
    // Two events with the same date text and type name give equal titles, and then no signal is
    // sent.
    if (title != m_title) {
      m_title = title;
      emit titleChanged(m_title);
    }
  }
  if (found != m_hasInfo) {
    m_hasInfo = found;
    emit hasInfoChanged(m_hasInfo);
  }
}

int EventModel::rowCount(const QModelIndex& parent) const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual int vul::gui::EventModel::rowCount(const QModelIndex&) const");
  if (parent.isValid()) return 0;
  return m_currentEvent.second.detailRows.size();
}

QVariant EventModel::data(const QModelIndex& index, int role) const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual QVariant vul::gui::EventModel::data(const QModelIndex&, int) const");
  // The check compares against rowCount, so with no event loaded every index is refused before
  // at() is reached.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    OXA_TRACE_ERROR(GetTracer(), "Index " << index.row() << " is out of range");
    return QVariant();
  }
  const DetailedEventInfo::DetailRow& row = m_currentEvent.second.detailRows.at(index.row());
  switch (role) {
    case field:
      return row.first;
    case description:
      return row.second;
    case eventId:
      // The same id for each row, since it belongs to the event and not to the detail; -1 after a
      // deselection, while the old rows are still there.
      return m_currentEventIdx < 0 ? QVariant(qint64{-1}) : QVariant(static_cast<qint64>(m_currentEvent.first.id));
    default:
      OXA_TRACE_ERROR(GetTracer(), "Unknown role " << role);
      return QVariant();
  }
}

QHash<int, QByteArray> EventModel::roleNames() const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual QHash<int, QByteArray> vul::gui::EventModel::roleNames() const");
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<OneEventRoles>();
    // The keys of OneEventRoles become the role names, so the enum and the names cannot drift
    // apart.
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

}  // namespace vul::gui
