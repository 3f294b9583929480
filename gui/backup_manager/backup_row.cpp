/*
 * Turns the service's record of a stored object into the row shown for it. The constructor copies
 * the id and danger level first, then builds the texts in a fixed order: path, date added, removal
 * date, size. An exception from that second part is traced and swallowed, so the row keeps the
 * lines finished before it. Labels and formats come from one shared set of translated texts.
 */
#include "gui/backup_manager/backup_row.h"

#include <QByteArray>
#include <QtGlobal>
#include <ctime>
#include <stdexcept>
#include <string>

#include "gui/nulo_gui_app.h"
#include "oxa/datetime.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_utils/control_characters.h"
#include "vul_utils/date_to_string.h"

namespace vul::gui {

namespace {

// The LL makes the product at least 64 bits wide.
constexpr std::int64_t kTicksPerDay = 86400LL * oxa::datetime::ticksPerSecond;

// The labels and formats, translated at their first use and kept for the process.
struct RowTexts {
  QString pathLabel = qtTrId("storage-Path:");
  QString dateAddedLabel = qtTrId("storage-Date added:");
  QString removalLabel = qtTrId("storage-Will be removed on: ");
  QString sizeLabel = qtTrId("storage-File size:");
  QString invalidPath = qtTrId("storage-Invalid path");
  std::string minuteFormat = qtTrId("datetime-format-min").toUtf8().toStdString();
  std::string dayFormat = qtTrId("datetime-format-day").toUtf8().toStdString();
};

// The static is built by the first call, safely across threads, so a translator installed later
// changes nothing here.
const RowTexts& Texts() {
  static const RowTexts texts;
  return texts;
}

// The local time of a point in ticks since 1970, formatted.
QString FormatTicks(oxa::LocalDateTime ticks, const std::string& format) {
  std::tm broken{};
  oxa::datetime::ToBrokenDownLocalTime(ticks, broken);
  return QString::fromUtf8(vul::utils::DateToString(broken, format.c_str()).c_str());
}

QString PathText(const oxa::types::string16_t& path) {
  const std::string native = oxa::text::ToNativeString(path);
  const std::string escaped = vul::tools::EscapeControlCharacters(native);
  return QString::fromUtf8(escaped.data(), static_cast<int>(escaped.size()));
}

}  // namespace

int RegisterBackupInfoMetaType() {
  static const int id = qRegisterMetaType<QBackupInfo>("vul::gui::QBackupInfo");
  return id;
}

OneItemInfo::OneItemInfo(const vul::BackupItemInfo& item, std::uint32_t storagePeriod) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "vul::gui::OneItemInfo::OneItemInfo(const vul::BackupItemInfo&, uint32_t)");
  const RowTexts& texts = Texts();
  objectId = item.id;
  // Keeps the low byte and reads it as signed: 3 stays 3, 0xFF becomes -1.
  dangerLevel =
      static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(item.dangerLevel) & 0xFFu));
  try {
    detectName = QString::fromUtf8(item.detectName.data(), static_cast<int>(item.detectName.size()));
    path = item.path;

    // Has its own catch so that an unconvertible path costs one line, not the dates and size after
    // it.
    try {
      additionalInfo.append(texts.pathLabel + PathText(item.path));
    } catch (...) {
      additionalInfo.append(texts.invalidPath);
    }

    const oxa::LocalDateTime added = oxa::datetime::ToPosixTime(item.dateAdded);
    additionalInfo.append(texts.dateAddedLabel + FormatTicks(added, texts.minuteFormat));

    if (storagePeriod != 0) {
      // A period far beyond any calendar must not wrap around into a plausible date.
      std::int64_t span = 0, removal = 0;
      if (__builtin_mul_overflow(static_cast<std::int64_t>(storagePeriod), kTicksPerDay, &span) ||
          __builtin_add_overflow(added, span, &removal)) {
        // Lands in the outer catch, so the size line is dropped too and the list ends with the
        // date added.
        throw std::overflow_error("the removal date is out of range");
      }
      additionalInfo.append(texts.removalLabel + FormatTicks(removal, texts.dayFormat));
    }

    additionalInfo.append(texts.sizeLabel + QString::number(static_cast<qulonglong>(item.size)));
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "failed to convert BackupItemInfo to OneItemInfo");
  }
}

}  // namespace vul::gui
