#pragma once

// Display texts of event field values. Fields whose value is a product enumeration with display
// texts are shown through the value-text functions below; the object-process-error field through
// its internal reason text; every other value as plain text through the vocabulary conversions,
// so enumeration values still appear by their value names and numbers and dates in their usual
// text form.
//
// GetLocalizedAdditionalValue uses VariantToString of the common product library (vul_common).

#include <cstdint>
#include <string>

#include <QString>

#include "oxa/string.h"
#include "oxa/variant.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

// Replaces the text with the display text of the field's value. VariantToString's exceptions (a
// kind it does not know, a date that has no local time) pass, with the text unchanged.
void GetLocalizedAdditionalValue(types::AdditionalName::Type field, const oxa::types::variant_t& value,
                                 QString& text);

// Value-text functions: a value with an id gives its translation. DetectSource and
// AgreementAcceptance give an id for every value; the others show an unlisted value by its value
// name (the empty text when it has none) after a level-300 trace line.
void GetLocalizedDetectSource(uint32_t value, QString& text);  // vul::types::DetectSource
void GetLocalizedAgreementAcceptance(uint32_t value, QString& text);  // vul::types::TavAcceptance
void GetLocalizedDetectionMethod(uint32_t value, QString& text);  // vul::types::DetectionMethod
void GetLocalizedDeviceClass(uint32_t value, QString& text);  // vul::types::DeviceClass
void GetLocalizedCertificateStatus(uint32_t value, QString& text);  // vul::types::CertificateStatus
void GetLocalizedTaskState(uint32_t value, QString& text);  // vul::types::TaskState
void GetLocalizedObjectName(uint32_t value, QString& text);  // vul::types::ObjectName
void GetLocalizedObjectNotDisinfectedReason(uint32_t value, QString& text);  // vul::types::ObjectNotDisinfectedReason
void GetLocalizedFileModificationType(uint32_t value, QString& text);  // vul::types::FileModificationType
void GetLocalizedDetectCertainty(uint32_t value, QString& text);  // vul::types::DetectCertainty
void GetLocalizedDetectType(uint32_t value, QString& text);  // vul::types::DetectType
void GetLocalizedTaskNotStartedReason(uint32_t value, QString& text);  // vul::types::TaskNotStartedReason
void GetLocalizedApplicationStopReason(uint32_t value, QString& text);  // vul::types::ApplicationStopReason
void GetLocalizedTavState(uint32_t value, QString& text);  // vul::types::TavState

// "timeout" and "Encrypted object", else as GetLocalizedObjectProcessError.
void GetLocalizedProcessResult(const oxa::types::string16_t& value, QString& text);
// One of the service's internal reasons (matched exactly, case included), else the text itself
// after a level-300 trace line.
void GetLocalizedObjectProcessError(const oxa::types::string16_t& value, QString& text);

namespace detail {

// The number a value-text function reads from a field's value: an integer kind by its low 32 bits;
// 0xFFFFFFFF (a value no enumeration names) for any other kind.
uint32_t NumberOf(const oxa::types::variant_t& value);

// Multibyte text of the current locale as UTF-8: each character decoded on its own; a NUL byte is
// kept, a byte that begins no valid, complete character and a code point beyond U+10FFFF become '?'.
std::string LocaleTextToUtf8(const std::string& text);

}  // namespace detail
}  // namespace vul::gui
