// Message ids of the localization library's catalogue that the product passes.
#pragma once

#include <cstdint>

namespace vul {

// A message of the catalogue.
typedef std::uint32_t Msg;

namespace msg {

// Messages of the settings, validation and command checks. The argument each takes is named.
constexpr Msg kErrorWithText = 23;              // %1%: the failure's text
constexpr Msg kNoSettingsSpecified = 41;        // no argument
constexpr Msg kInvalidUserRole = 77;            // %1%: the role name
constexpr Msg kCannotReadSettingsFile = 88;     // %1%: the settings-file path
constexpr Msg kInvalidIdentifier = 100;         // no argument
constexpr Msg kOperationFailedWithCode = 153;   // %1%: the result code
constexpr Msg kCannotOpenOutputFile = 154;      // %1%: the file path
constexpr Msg kAppSettingsCannotBeApplied = 210;  // no argument
constexpr Msg kInvalidSettingValue = 242;       // %1%: the value text, %2%: the setting name
constexpr Msg kTaskIdLeadingZero = 322;         // no argument
constexpr Msg kInternalErrorWithCode = 346;     // %1%: the result code
constexpr Msg kSettingsFileNotFound = 360;      // no argument
constexpr Msg kTaskIdNotNumeric = 376;          // no argument
constexpr Msg kTaskIdTooLong = 423;             // no argument
constexpr Msg kAppSettingsChangeRejected = 446; // no argument
constexpr Msg kTavStatementNotAccepted = 495;   // %1%: the statement path
constexpr Msg kSettingValueTooLong = 583;       // %1%: the setting name, %2%: the longest length

// Messages that the protection service sends about a settings change.
constexpr Msg kUnknownSetting = 600;            // %1%: the setting name
constexpr Msg kSettingBlockedByPolicy = 601;    // %1%: the setting name
constexpr Msg kSettingsChanged = 602;           // no argument
constexpr Msg kSettingChangeNotAllowed = 603;   // %1%: the setting name

// Messages of framework and platform result codes, for the product's result-code tables.
constexpr Msg kResultUnexpected = 700;
constexpr Msg kResultOutOfMemory = 701;
constexpr Msg kResultNotSupported = 702;
constexpr Msg kResultNotImplemented = 703;
constexpr Msg kResultAccessDenied = 704;
constexpr Msg kResultInvalidArgument = 705;
constexpr Msg kResultUnspecified = 706;
constexpr Msg kResultNotFound = 707;
constexpr Msg kResultLocked = 708;
constexpr Msg kResultOperationCancelled = 709;
constexpr Msg kResultInvalidState = 710;
constexpr Msg kResultNotReady = 711;
constexpr Msg kResultProhibited = 712;
constexpr Msg kResultAlreadyDone = 713;
constexpr Msg kResultNeedReboot = 714;
constexpr Msg kResultBasesCorrupted = 715;
constexpr Msg kResultNotInitialized = 716;
constexpr Msg kResultInsufficientResources = 717;
constexpr Msg kResultOperationTimeout = 718;
constexpr Msg kResultFileNotFound = 719;
constexpr Msg kResultPathNotFound = 720;
constexpr Msg kResultAlreadyExists = 721;
constexpr Msg kResultUnknownException = 722;
constexpr Msg kResultInvalidResult = 723;
constexpr Msg kResultOutOfSpace = 724;
constexpr Msg kResultNetworkError = 725;
constexpr Msg kResultPlatformUnspecified = 726;
constexpr Msg kResultInterfaceNotSupported = 727;
constexpr Msg kResultNoConnection = 728;

}  // namespace msg
}  // namespace vul
