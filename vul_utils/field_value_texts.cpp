/*
 * Turns the value of an event field into the text shown to the user. GetLocalizedAdditionalValue
 * chooses the way by field id: an enumerated value is read as a number by NumberOf and looked up
 * in a table of translation ids, a process error is looked up by its wording, and the remaining
 * fields are shown as plain text. The tables hold ids only; detail::Translate makes the visible
 * text. A number that its table lacks gets either the enumeration's internal name, with an error
 * trace, or one fixed text that stands for all other numbers.
 */
#include "vul_utils/field_value_texts.h"

#include <cwchar>
#include <limits>

#include "oxa/trace.h"
#include "vul_common/variant_to_string.h"
#include "vul_utils/control_characters.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/localized_text.h"
#include "vul_utils/qt_text.h"

namespace vul::gui {

namespace {

using detail::IdEntry;
using Field = types::AdditionalName;

// GetLocalizedDetectSource
const IdEntry kDetectSourceIds[] = {
    {1, "reports-TAV/LTAV"},
};
// GetLocalizedAgreementAcceptance
const IdEntry kAgreementAcceptanceIds[] = {
    {0, "reports-Agreement acceptance accepted"},
};
// GetLocalizedDetectionMethod
const IdEntry kDetectionMethodIds[] = {
    {0, "reports-local database"},
    {1, "reports-heuristic detection"},
    {2, "reports-cloud analysis"},
};
// GetLocalizedDeviceClass
const IdEntry kDeviceClassIds[] = {
    {0, "reports-Unknown device"},
    {1, "reports-Hard drive"},
    {3, "reports-Printer"},
    {4, "reports-Floppy drive"},
    {5, "reports-Optical drive"},
    {6, "reports-Modem"},
    {7, "reports-Tape device"},
    {9, "reports-Multifunctional device"},
    {10, "reports-Smart card reader"},
    {11, "reports-Portable device"},
    {13, "reports-Wi-Fi"},
    {14, "reports-Network adapter"},
    {15, "reports-Bluetooth"},
    {16, "reports-Imaging device"},
    {17, "reports-Device on serial port"},
    {18, "reports-Device on parallel port"},
    {19, "reports-Input device"},
    {20, "reports-Video adapter"},
    {21, "reports-Sound adapter"},
};
// GetLocalizedCertificateStatus
const IdEntry kCertificateStatusIds[] = {
    {0, "reports-Trust is revoked"},
    {1, "reports-Unknown revocation status"},
    {2, "reports-Revocation status is offline or stale"},
    {3, "reports-Incomplete chain"},
    {4, "reports-Invalid to issue others"},
    {5, "reports-Untrusted root"},
    {6, "reports-Self signed"},
    {7, "reports-Invalid signature"},
    {8, "reports-Improperly time nested"},
    {9, "reports-Has not permitted name constraint"},
    {10, "reports-No issuance chain policy"},
    {11, "reports-Has excluded name constraint"},
    {12, "reports-Invalid name constraints"},
    {13, "reports-Has not supported name constraint"},
    {14, "reports-Has not defined name constraint"},
    {15, "reports-Invalid extension"},
    {16, "reports-Invalid policy constraints"},
    {17, "reports-Invalid usage"},
    {18, "reports-Invalid expiration date"},
    {19, "reports-Invalid name"},
    {20, "reports-Weak algorithm"},
    {21, "reports-Unknown error"},
};
// GetLocalizedTaskState
const IdEntry kTaskStateIds[] = {
    {0, "reports-Starting"},
    {1, "reports-Started"},
    {2, "reports-Pausing"},
    {3, "reports-Suspended"},
    {4, "reports-Resuming"},
    {5, "reports-Stopping"},
    {6, "reports-Stopped"},
    {7, "reports-Unknow"},
};
// GetLocalizedObjectName
const IdEntry kObjectNameIds[] = {
    {0, "reports-File"},
    {1, "reports-Logical drive"},
    {2, "reports-Physical disk"},
    {3, "reports-System memory"},
    {4, "reports-Memory process"},
    {5, "reports-Memory module"},
    {6, "reports-Email message"},
    {7, "reports-Email message"},
    {8, "reports-Email message body"},
    {9, "reports-Email attachment"},
    {10, "reports-Start up object"},
    {11, "reports-Directory"},
    {12, "reports-Script"},
    {13, "reports-URL"},
};
// GetLocalizedObjectNotDisinfectedReason
const IdEntry kObjectNotDisinfectedReasonIds[] = {
    {0, "reports-None"},
    {1, "reports-Non curable"},
    {2, "reports-Locked"},
    {3, "reports-Report only"},
    {4, "reports-No permissions"},
    {5, "reports-Cancelled"},
    {6, "reports-Write protected"},
    {7, "reports-Task stopped"},
    {8, "reports-Postponed"},
    {9, "reports-Not overwritable"},
    {10, "reports-Cannot copy"},
    {11, "reports-Write error"},
    {12, "reports-Out of space"},
    {13, "reports-Read error"},
    {14, "reports-Device not ready"},
    {15, "reports-Object not found"},
    {16, "reports-Write not supported"},
    {17, "reports-Cannot back up"},
    {18, "reports-Critical system object"},
    {19, "reports-Already processed"},
};
// GetLocalizedFileModificationType
const IdEntry kFileModificationTypeIds[] = {
    {0, "reports-Ignore"},
    {1, "reports-Object access control attributes"},
    {2, "reports-Object accessed"},
    {3, "reports-Object attributes"},
    {4, "reports-Object closed after writing"},
    {5, "reports-Object closed without writing"},
    {6, "reports-Object content"},
    {7, "reports-Object created"},
    {8, "reports-Object deleted"},
    {9, "reports-Object moved"},
    {10, "reports-Object moved from"},
    {11, "reports-Object moved to"},
    {12, "reports-Object opened"},
    {13, "reports-Object renamed"},
    {14, "reports-Unknown"},
};
// GetLocalizedDetectCertainty
const IdEntry kDetectCertaintyIds[] = {
    {0, "reports-Unknown"},
    {1, "reports-Sure"},
    {2, "reports-Warning"},
    {3, "reports-Malicious"},
};
// GetLocalizedDetectType
const IdEntry kDetectTypeIds[] = {
    {0, "reports-Other"},
    {1, "reports-Virus"},
    {2, "reports-Trojan"},
    {3, "reports-Malware"},
    {4, "reports-Adware"},
    {5, "reports-Adultware"},
    {6, "reports-Probably infected packed file"},
    {7, "reports-Malware"},
    {8, "reports-Phishing web address"},
    {9, "reports-Suspicious web address"},
};
// GetLocalizedTaskNotStartedReason
const IdEntry kTaskNotStartedReasonIds[] = {
    {0, "reports-Internal settings error"},
    {1, "reports-Interception driver error"},
    {2, "reports-Network services (SMB, NFS) not available"},
    {5, "reports-Internal error"},
};
// GetLocalizedApplicationStopReason
const IdEntry kApplicationStopReasonIds[] = {
    {0, "reports-Normal exit"},
    {1, "reports-Service crashed"},
    {2, "reports-Integrity check failed"},
    {3, "reports-Cannot import previous version settings"},
};
// GetLocalizedTavState
const IdEntry kTavStateIds[] = {
    {0, "reports-TAV Off"},
    {1, "reports-TAV Extended"},
    {2, "reports-TAV Basic"},
};

// Pairs one wording of the service with its translation id. The wording is UTF-16 because it is
// compared with the string16_t that the event carries.
struct TextIdEntry {
    const char16_t* text;
    const char* id;
};

// The service's internal reasons why an object was not processed; the first two belong to
// GetLocalizedProcessResult and are tried before the others.
const TextIdEntry kProcessErrorIds[] = {
    {u"timeout", "reports-Timeout"},
    {u"Encrypted object", "reports-Encrypted object"},
    {u"Corrupted object", "reports-Corrupted object"},
    {u"Password protected object", "reports-Password protected object"},
    {u"none", "reports-None"},
    {u"noncurable", "reports-Non curable"},
    {u"locked", "reports-Locked"},
    {u"reponly", "reports-Report only"},
    {u"no permission", "reports-No permissions"},
    {u"cancelled", "reports-Cancelled"},
    {u"write protect", "reports-Write protected"},
    {u"task stopped", "reports-Task stopped"},
    {u"postponed", "reports-Postponed"},
    {u"nonoverwritable", "reports-Not overwritable"},
    {u"copy failed", "reports-Cannot copy"},
    {u"write error", "reports-Write error"},
    {u"out of space", "reports-Out of space"},
    {u"read error", "reports-Read error"},
    {u"device not ready", "reports-Device not ready"},
    {u"object not found", "reports-Object not found"},
    {u"write not supported", "reports-Write not supported"},
    {u"cannot backup", "reports-Cannot back up"},
    {u"system critical object", "reports-Critical system object"},
    {u"already processed", "reports-Already processed"},
    {u"exception", "reports-Unknown exception"},
    {u"stack overflow", "reports-Stack overflow"},
    {u"scan error", "reports-Scan error"},
    {u"engine unavailable", "reports-Engine unavailable"},
    {u"unexpected", "reports-Unexpected error"},
};
// The count of leading kProcessErrorIds entries that GetLocalizedProcessResult tries by itself,
// and the index at which GetLocalizedObjectProcessError starts. An entry inserted among the first
// two, or moved out of them, has to change this number as well.
constexpr size_t kProcessResultOnlyTexts = 2;

// For enumerations whose unlisted numbers should stay recognisable. Enum stands first so that a
// caller can name it while N is deduced from the table. With kDeviceClassIds, which goes from 1 to
// 3, a value of 2 is traced and then shown by the registry's name for it, or as the empty text
// when the registry has none.
template <typename Enum, size_t N>
void TranslateEnumValue(const IdEntry (&table)[N], uint32_t value, const char* unknownText, QString& text)
{
    if (const char* id = detail::FindId(table, value)) {
        text = detail::Translate(id);
        return;
    }
    OXA_TRACE(GetLocalizedTextTracer(), oxa::traceLevelError,
              unknownText << value << ", fallback to internal name");
    // The cast chooses the ToString overload of the enumeration. The bare number would not
    // compile, since ToString is deleted for plain integers.
    text = QString::fromStdString(types::ToString(static_cast<Enum>(value)));
}

// For tables in which all unlisted numbers share one meaning, so nothing is traced.
// kAgreementAcceptanceIds lists only 0: 1, 7 and the 4294967295 that NumberOf returns for a
// non-number are all shown with the id for a denied agreement.
template <size_t N>
void TranslateWithOther(const IdEntry (&table)[N], uint32_t value, const char* otherId, QString& text)
{
    const char* id = detail::FindId(table, value);
    text = detail::Translate(id != nullptr ? id : otherId);
}

// Builds a temporary string16_t for the comparison, so a search creates one for each entry it
// tries.
bool Equals(const oxa::types::string16_t& value, const char16_t* text)
{
    return value == oxa::types::string16_t(text);
}

// Tries the entries from the given index to the end and returns null when none matches. With an
// index of 2, "timeout" and "Encrypted object" are not found even though they are in the table.
const char* FindProcessErrorId(const oxa::types::string16_t& value, size_t from)
{
    for (size_t i = from; i < sizeof(kProcessErrorIds) / sizeof(kProcessErrorIds[0]); ++i)
        if (Equals(value, kProcessErrorIds[i].text))
            return kProcessErrorIds[i].id;
    return nullptr;
}

}  // namespace

namespace detail {

// The number a value-text function reads. The service sends these fields as unsigned 32-bit
// numbers; another integer kind is taken by its low 32 bits, and anything else counts as a value
// that no enumeration names.
uint32_t NumberOf(const oxa::types::variant_t& value)
{
    using V = oxa::types::variant_t;
    switch (value.type()) {
    case V::vt_uint32: return *value.get_if<uint32_t>();
    // The signed kinds are sign-extended to 32 bits, so -1 stored as int8_t, int16_t or int32_t
    // reads as 4294967295 each time.
    case V::vt_int32: return static_cast<uint32_t>(*value.get_if<int32_t>());
    case V::vt_uint16: return *value.get_if<uint16_t>();
    case V::vt_int16: return static_cast<uint32_t>(*value.get_if<int16_t>());
    case V::vt_uint8: return *value.get_if<uint8_t>();
    case V::vt_int8: return static_cast<uint32_t>(*value.get_if<int8_t>());
    // The upper half is dropped without a check: 0x100000001 reads as 1 and is shown as whatever 1
    // means in the table.
    case V::vt_uint64: return static_cast<uint32_t>(*value.get_if<uint64_t>());
    case V::vt_int64: return static_cast<uint32_t>(*value.get_if<int64_t>());
    // No table here lists this number, so a string or another kind that is no integer ends in the
    // fallback of its function. Returning 0 instead would show it as a real value, for example as
    // an accepted agreement.
    default: return std::numeric_limits<uint32_t>::max();
    }
}

}  // namespace detail

using detail::NumberOf;

namespace {

// The plain text of a value in the locale's multibyte encoding.
std::string PlainText(types::AdditionalName::Type field, const oxa::types::variant_t& value)
{
    // The registry finds a field's enumeration by the field's name, so the id is turned into its
    // name first.
    const std::string fieldName = types::ToString(field);
    switch (value.type()) {
    case oxa::types::variant_t::vt_uint32:
        // Gives the value's name for a field with an enumeration and the decimal number for one
        // without. The other integer kinds do not take this way; they go to VariantToString in the
        // default branch.
        return types::FieldValueToString(fieldName, *value.get_if<uint32_t>());
    case oxa::types::variant_t::vt_string8:
    case oxa::types::variant_t::vt_string16:
        // A string that reads as an unsigned number is handled like that number, so it can come
        // out as an enumeration's name; any other string is kept.
        return types::ValueToString(fieldName, VariantToString(value));
    default:
        return VariantToString(value);
    }
}

// Appends the UTF-8 form of a code point; false for one beyond U+10FFFF.
bool AppendUtf8(std::string& out, uint32_t code)
{
    // The lead byte takes the highest bits and each further byte six more: 0x20AC is written as E2
    // 82 AC.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        // Nothing has been appended at this point, so the caller can put its own replacement in
        // place of the character.
        return false;
    }
    return true;
}

}  // namespace

// Defines one of the public functions by binding its table, enumeration and trace text to
// TranslateEnumValue. The number is streamed directly after unknownText, which is why those texts
// end in "= ".
#define VUL_GUI_VALUE_TEXT(Function, Enum, table, unknownText)                 \
    void Function(uint32_t value, QString& text)                                \
    {                                                                            \
        TranslateEnumValue<types::Enum::Type>(table, value, unknownText, text); \
    }
// The counterpart for TranslateWithOther. It takes no enumeration, because an unlisted number gets
// the text of otherId and not an internal name.
#define VUL_GUI_VALUE_TEXT_WITH_OTHER(Function, table, otherId) \
    void Function(uint32_t value, QString& text) { TranslateWithOther(table, value, otherId, text); }
// The table of detect sources lists only 1, so 0, 2 and a value that is no number all get the
// local database text.
VUL_GUI_VALUE_TEXT_WITH_OTHER(GetLocalizedDetectSource, kDetectSourceIds, "reports-local database")
VUL_GUI_VALUE_TEXT_WITH_OTHER(GetLocalizedAgreementAcceptance, kAgreementAcceptanceIds, "reports-Agreement acceptance denied")
VUL_GUI_VALUE_TEXT(GetLocalizedDetectionMethod, DetectionMethod, kDetectionMethodIds, "Unknown detectionMethod = ")
VUL_GUI_VALUE_TEXT(GetLocalizedDeviceClass, DeviceClass, kDeviceClassIds, "Unknown deviceClass = ")
VUL_GUI_VALUE_TEXT(GetLocalizedCertificateStatus, CertificateStatus, kCertificateStatusIds, "Unknown certificateStatus = ")
VUL_GUI_VALUE_TEXT(GetLocalizedTaskState, TaskState, kTaskStateIds, "Unknown TaskState = ")
VUL_GUI_VALUE_TEXT(GetLocalizedObjectName, ObjectName, kObjectNameIds, "Unknown ObjectName = ")
VUL_GUI_VALUE_TEXT(GetLocalizedObjectNotDisinfectedReason, ObjectNotDisinfectedReason, kObjectNotDisinfectedReasonIds, "Unknown ObjectNotDisinfectedReason = ")
VUL_GUI_VALUE_TEXT(GetLocalizedFileModificationType, FileModificationType, kFileModificationTypeIds, "Unknown FileModificationType = ")
VUL_GUI_VALUE_TEXT(GetLocalizedDetectCertainty, DetectCertainty, kDetectCertaintyIds, "Unknown DetectCertainty = ")
VUL_GUI_VALUE_TEXT(GetLocalizedDetectType, DetectType, kDetectTypeIds, "Unknown DetectType = ")
VUL_GUI_VALUE_TEXT(GetLocalizedTaskNotStartedReason, TaskNotStartedReason, kTaskNotStartedReasonIds, "Unknown TaskNotStartedReason = ")
VUL_GUI_VALUE_TEXT(GetLocalizedApplicationStopReason, ApplicationStopReason, kApplicationStopReasonIds, "Unknown ApplicationStopReason = ")
VUL_GUI_VALUE_TEXT(GetLocalizedTavState, TavState, kTavStateIds, "Unknown TavState = ")
#undef VUL_GUI_VALUE_TEXT_WITH_OTHER
#undef VUL_GUI_VALUE_TEXT

void GetLocalizedProcessResult(const oxa::types::string16_t& value, QString& text)
{
    // Only the two leading entries are tried here; the rest is left to
    // GetLocalizedObjectProcessError, which goes on at the same index. "timeout" is therefore
    // translated here and "locked" there, and a text that neither knows is traced once.
    for (size_t i = 0; i < kProcessResultOnlyTexts; ++i) {
        if (Equals(value, kProcessErrorIds[i].text)) {
            text = detail::Translate(kProcessErrorIds[i].id);
            return;
        }
    }
    GetLocalizedObjectProcessError(value, text);
}

void GetLocalizedObjectProcessError(const oxa::types::string16_t& value, QString& text)
{
    // Called directly, this function does not know the two leading entries: "timeout" is traced as
    // unknown and shown untranslated.
    if (const char* id = FindProcessErrorId(value, kProcessResultOnlyTexts)) {
        text = detail::Translate(id);
        return;
    }
    OXA_TRACE(GetLocalizedTextTracer(), oxa::traceLevelError,
              "Unknown ObjectProcessError = " << value << ", return initial value");
    // The service's own wording is better than no text, so it is shown as it came.
    text = tools::Utf16ToQString(value);
}

void GetLocalizedAdditionalValue(types::AdditionalName::Type field, const oxa::types::variant_t& value,
                                 QString& text)
{
    // The switch works on the plain number, so a field id without a named constant is still
    // handled, by the default branch, and the trace shows it as a number.
    const uint32_t id = static_cast<uint32_t>(field);
    oxa::ITracer* tracer = GetLocalizedTextTracer();
    OXA_TRACE(tracer, oxa::traceLevelVerbose,
              "void vul::gui::GetLocalizedAdditionalValue(vul::types::AdditionalName::Type, const "
              "oxa::types::variant_t&, QString&)"
                  << " " << id);
    // Each branch returns after setting the text. The functions called here return nothing, so
    // their return statements only end this one.
    switch (id) {
    case Field::ObjectName: return GetLocalizedObjectName(NumberOf(value), text);
    // Both fields carry numbers of the same enumeration and share its table.
    case Field::TaskState:
    case Field::PrevTaskState: return GetLocalizedTaskState(NumberOf(value), text);
    case Field::ObjectProcessError: {
        const auto* utf16 = value.type() == oxa::types::variant_t::vt_string16
                                ? value.get_if<oxa::types::string16_t>()
                                : nullptr;
        // A value of another kind, an 8-bit string included, is passed on as the empty text. That
        // matches no entry, so it leaves an error trace and gets no translation.
        return GetLocalizedProcessResult(utf16 != nullptr ? *utf16 : oxa::types::string16_t(), text);
    }
    case Field::DetectCertainty: return GetLocalizedDetectCertainty(NumberOf(value), text);
    case Field::DetectType: return GetLocalizedDetectType(NumberOf(value), text);
    case Field::DetectSource: return GetLocalizedDetectSource(NumberOf(value), text);
    case Field::ObjectNotDisinfectedReason: return GetLocalizedObjectNotDisinfectedReason(NumberOf(value), text);
    case Field::ApplicationStopReason: return GetLocalizedApplicationStopReason(NumberOf(value), text);
    case Field::TaskNotStartedReason: return GetLocalizedTaskNotStartedReason(NumberOf(value), text);
    case Field::FileModificationType: return GetLocalizedFileModificationType(NumberOf(value), text);
    // Both acceptance fields count 0 as accepted and any other number as denied.
    case Field::TavAcceptance:
    case Field::TavStatisticsAcceptance: return GetLocalizedAgreementAcceptance(NumberOf(value), text);
    case Field::TavState: return GetLocalizedTavState(NumberOf(value), text);
    case Field::DeviceClass: return GetLocalizedDeviceClass(NumberOf(value), text);
    case Field::DetectionMethod: return GetLocalizedDetectionMethod(NumberOf(value), text);
    case Field::CertificateStatus: return GetLocalizedCertificateStatus(NumberOf(value), text);
    // The same four fields go through EscapeControlCharacters in WriteEvent. A field added to one
    // of the two lists only would be shown differently from the way it is written.
    case Field::FileName:
    case Field::UpdateSource:
    case Field::ModuleName:
    case Field::Path:
        text = QString::fromStdString(tools::EscapeControlCharacters(PlainText(field, value)));
        return;
    default:
        OXA_TRACE(tracer, oxa::traceLevelVerbose, "No custom localization for this field found.");
        // QString::fromStdString reads UTF-8, while PlainText gives the locale's multibyte
        // encoding, hence the conversion in between.
        text = QString::fromStdString(detail::LocaleTextToUtf8(PlainText(field, value)));
        return;
    }
}

namespace detail {

std::string LocaleTextToUtf8(const std::string& text)
{
    // The conversion below depends on the LC_CTYPE locale of the process, which mbrtowc consults.
    // In a UTF-8 locale a valid text comes out with the same bytes; in a Latin-1 locale the byte
    // E9 becomes C3 A9.
    if (text.empty())
        return std::string();
    std::string out;
    // Only a first guess at the size: the result can be longer than the text, as a single Latin-1
    // byte may need two bytes in UTF-8.
    out.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        // mbrtowc returns 0 for a null character, not the number of bytes read, so the position
        // could not be advanced by its result. Copying the null here keeps it and the text behind
        // it.
        if (text[position] == '\0') {
            out += '\0';
            ++position;
            continue;
        }
        // A fresh state for each character: after an invalid sequence the state is unspecified,
        // and after an incomplete one it would still wait for the missing bytes.
        std::mbstate_t state{};
        wchar_t character = 0;
        const size_t length = std::mbrtowc(&character, text.data() + position, text.size() - position, &state);
        // -1 means an invalid sequence and -2 one cut off by the end of the text. Both are
        // unsigned values here, so they must be caught before length is added to the position. One
        // byte is replaced and reading starts again at the next, so the loop moves on with every
        // pass.
        if (length == static_cast<size_t>(-1) || length == static_cast<size_t>(-2) || length == 0) {
            out += '?';
            ++position;
            continue;
        }
        // The wide character is taken as a Unicode code point, as glibc stores it. One beyond
        // 0x10FFFF has no UTF-8 form and becomes a single '?', however many bytes it took in the
        // text.
        if (!AppendUtf8(out, static_cast<uint32_t>(character)))
            out += '?';
        position += length;
    }
    return out;
}

}  // namespace detail
}  // namespace vul::gui
