/*
 * Maps numeric codes to localisation ids through constant tables and translates the id found into
 * the caller's QString. Weekdays, months and task names go through TranslateIfKnown, which touches
 * the text only on a hit, while the initiator lookup falls back to a default id. The first weekday
 * comes from the C library's locale data instead of a table.
 */
#include "vul_utils/calendar_texts.h"

#include <langinfo.h>

#include <limits>

#include "vul_utils/localized_text.h"

namespace vul::gui {

namespace {

using detail::IdEntry;

const IdEntry kWeekdayIds[] = {
    {0, "reports-Sunday"},
    {1, "reports-Monday"},
    {2, "reports-Tuesday"},
    {3, "reports-Wednesday"},
    {4, "reports-Thursday"},
    {5, "reports-Friday"},
    {6, "reports-Saturday"},
};
const IdEntry kMonthIds[] = {
    {0, "reports-January"},
    {1, "reports-February"},
    {2, "reports-March"},
    {3, "reports-April"},
    {4, "reports-May"},
    {5, "reports-June"},
    {6, "reports-July"},
    {7, "reports-August"},
    {8, "reports-September"},
    {9, "reports-October"},
    {10, "reports-November"},
    {11, "reports-December"},
};
// Value 2 has no row, so it gets kOtherInitiatorId, as does any other value outside the table.
const IdEntry kInitiatorIds[] = {
    {0, "reports-Fleet Console"},
    {1, "reports-User"},
    {3, "reports-Scheduler"},
};
constexpr const char* kOtherInitiatorId = "reports-Application";
// Ids 5, 8, 9 and 19 have no row; for them the caller's text stays.
const IdEntry kTaskNameIds[] = {
    {1, "reports-File Threat Protection"},
    {2, "reports-Scan my computer"},
    {3, "reports-Custom scan"},
    {4, "reports-Critical areas scan"},
    {6, "reports-Update"},
    {7, "reports-Update rollback"},
    {10, "reports-Storage"},
    {11, "reports-File Integrity Monitoring"},
    {12, "reports-Firewall Management"},
    {13, "reports-Anti-Varlok"},
    {14, "reports-Web Threat Protection"},
    {15, "reports-Device Control"},
    {16, "reports-Removable Drives Monitoring"},
    {17, "reports-Network Threat Protection"},
    {18, "reports-Scan docker containers"},
    {20, "reports-Behavior Detection"},
    {21, "reports-Application Control"},
};

// Replaces the text when the value has an id; leaves it as it was otherwise.
template <size_t N>
void TranslateIfKnown(const IdEntry (&table)[N], uint32_t value, QString& text)
{
    if (const char* id = detail::FindId(table, value))
        text = detail::Translate(id);
}

}  // namespace

int GetFirstDayOfWeek()
{
    // The C library counts the first weekday from 1 = Sunday.
    const char* item = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
    // The item is a raw byte, not a digit character: 1 (Sunday) gives 0 and 2 (Monday) gives 1.
    return static_cast<int>(static_cast<unsigned char>(item[0])) - 1;
}

void GetLocalizedDayOfWeek(uint32_t weekday, QString& text)
{
    TranslateIfKnown(kWeekdayIds, weekday, text);
}

void GetLocalizedMonth(uint32_t month, QString& text)
{
    TranslateIfKnown(kMonthIds, month, text);
}

void GetLocalizedInitiator(types::Initiator::Type initiator, QString& text)
{
    const char* id = detail::FindId(kInitiatorIds, static_cast<uint32_t>(initiator));
    text = detail::Translate(id != nullptr ? id : kOtherInitiatorId);
}

void GetLocalizedTaskName(uint64_t taskId, QString& text)
{
    // The tables are keyed by 32 bits. Without this test the cast would wrap, and 4294967297 would
    // be shown as task 1, File Threat Protection.
    if (taskId > std::numeric_limits<uint32_t>::max())
        return;
    TranslateIfKnown(kTaskNameIds, static_cast<uint32_t>(taskId), text);
}

}  // namespace vul::gui
