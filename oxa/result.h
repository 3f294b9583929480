// Result codes of every framework and product call, their English texts and the errno mapping.
#pragma once

#include <cstdint>
#include <string_view>

// Signed 32-bit outcome: negative is a failure, zero and every other non-negative value a success.
// Bits 16..30 carry the facility, bits 0..15 the code within the facility.
typedef std::int32_t result_t;

#define OXA_SUCCEEDED(_result) ((_result) >= 0)
#define OXA_FAILED(_result) ((_result) < 0)

// Builds a result_t from its unsigned 32-bit spelling (0x8000xxxx literals do not fit an int).
#define OXA_RESULT(value) (static_cast<result_t>(static_cast<std::uint32_t>(value)))

namespace oxa {

using ::result_t;

constexpr result_t MakeResult(std::uint32_t value) { return static_cast<result_t>(value); }

// Facility of a code: (code >> 16) & 0x7FFF.
constexpr std::uint32_t ResultFacility(result_t code) { return (static_cast<std::uint32_t>(code) >> 16) & 0x7FFFu; }

constexpr std::uint32_t facilityRuntime = 0;
constexpr std::uint32_t facilityPlatform = 1;
constexpr std::uint32_t facilityPosix = 6;

// --- facility 0: framework runtime ---
constexpr result_t sOk = 0;
constexpr result_t sFalse = 1;
constexpr result_t errInterfaceNotSupported = MakeResult(0x80000001u);
constexpr result_t errUnexpected = MakeResult(0x80000040u);
constexpr result_t errOutOfMemory = MakeResult(0x80000041u);
constexpr result_t errNotSupported = MakeResult(0x80000042u);
constexpr result_t errNotImplemented = MakeResult(0x80000043u);
constexpr result_t errBufferTooSmall = MakeResult(0x80000044u);
constexpr result_t errAccessDenied = MakeResult(0x80000045u);
constexpr result_t errInvalidArgument = MakeResult(0x80000046u);
constexpr result_t errNotMatched = MakeResult(0x8000004Au);
constexpr result_t errUnspecified = MakeResult(0x8000004Bu);
constexpr result_t errNotFound = MakeResult(0x8000004Cu);
constexpr result_t errFound = MakeResult(0x8000004Du);
constexpr result_t errLocked = MakeResult(0x8000004Fu);
constexpr result_t errNotLocked = MakeResult(0x80000050u);
constexpr result_t errOperationCancelled = MakeResult(0x80000051u);
constexpr result_t errMethodNotFound = MakeResult(0x80000057u);
constexpr result_t errStackIsEmpty = MakeResult(0x80000058u);
constexpr result_t errMediaError = MakeResult(0x80000059u);
constexpr result_t errInvalidSignature = MakeResult(0x8000005Au);
constexpr result_t errInvalidVersion = MakeResult(0x8000005Bu);
constexpr result_t errInvalidSize = MakeResult(0x8000005Cu);
constexpr result_t errInvalidType = MakeResult(0x8000005Du);
constexpr result_t errInvalidIndex = MakeResult(0x8000005Eu);
constexpr result_t errOutOfSpace = MakeResult(0x80000062u);
constexpr result_t errNotReady = MakeResult(0x80000063u);
constexpr result_t errLessThan = MakeResult(0x80000064u);
constexpr result_t errMoreThan = MakeResult(0x80000065u);
constexpr result_t errProhibited = MakeResult(0x80000066u);
constexpr result_t errAlreadyDone = MakeResult(0x80000067u);
constexpr result_t errNeedReboot = MakeResult(0x80000068u);
constexpr result_t errBasesCorrupted = MakeResult(0x80000069u);
constexpr result_t errInvalidState = MakeResult(0x8000006Au);
constexpr result_t errNotInitialized = MakeResult(0x8000006Bu);
constexpr result_t errInsufficientResources = MakeResult(0x8000006Cu);
constexpr result_t errInvalidResult = MakeResult(0x80000071u);
constexpr result_t errUnknownException = MakeResult(0x80000072u);
constexpr result_t errMetaInfoNotFound = MakeResult(0x80000076u);
constexpr result_t errNumericalOverflow = MakeResult(0x80000077u);
constexpr result_t errFileTooBig = MakeResult(0x80000078u);
constexpr result_t errTraceLevelOk = MakeResult(0x80000079u);
constexpr result_t errTraceLevelProhibited = MakeResult(0x8000007Au);
constexpr result_t errClassNotFound = MakeResult(0x80000100u);
constexpr result_t errSettingsRequired = MakeResult(0x80000101u);
constexpr result_t errUnexpectedSettings = MakeResult(0x80000102u);
constexpr result_t errWrongSettingsType = MakeResult(0x80000103u);
constexpr result_t errWrongSettingsRevision = MakeResult(0x80000104u);
constexpr result_t errSettingsNotFound = MakeResult(0x80000105u);
constexpr result_t errObjectUntrusted = MakeResult(0x80000106u);
constexpr result_t errPropertyNotFound = MakeResult(0x80000180u);
constexpr result_t errOperationTimeout = MakeResult(0x80000221u);
constexpr result_t errInvalidSymbol = MakeResult(0x80000300u);
constexpr result_t errNonDecSymbol = MakeResult(0x80000301u);
constexpr result_t errNonHexSymbol = MakeResult(0x80000302u);
constexpr result_t errNonBase64Symbol = MakeResult(0x80000303u);
constexpr result_t errSyntaxError = MakeResult(0x80000310u);
constexpr result_t errGuidSyntaxError = MakeResult(0x80000311u);
constexpr result_t errOidSyntaxError = MakeResult(0x80000312u);
constexpr result_t errDateTimeSyntaxError = MakeResult(0x80000313u);

// --- facility 1: platform ---
constexpr result_t errPlatformUnspecified = MakeResult(0x80010100u);
constexpr result_t errInvalidHandle = MakeResult(0x80010101u);
constexpr result_t errFileNotFound = MakeResult(0x80010102u);
constexpr result_t errPathNotFound = MakeResult(0x80010103u);
constexpr result_t errSharingViolation = MakeResult(0x80010104u);
constexpr result_t errAlreadyExists = MakeResult(0x80010105u);
constexpr result_t errWaitAbandoned = MakeResult(0x80010106u);
constexpr result_t errSymbolNotFound = MakeResult(0x80010107u);
constexpr result_t errSxsIncorrect = MakeResult(0x80010108u);
constexpr result_t errInvalidPathName = MakeResult(0x80010109u);
constexpr result_t errCannotOpenAnonymousToken = MakeResult(0x80010110u);
constexpr result_t errPasswordInvalid = MakeResult(0x80010111u);
constexpr result_t errModuleNotFound = MakeResult(0x80010112u);
constexpr result_t errBadImageSignature = MakeResult(0x80010113u);
constexpr result_t errCloudFileRequestAborted = MakeResult(0x80010114u);
constexpr result_t errMemoryMappingFailed = MakeResult(0x80010115u);
constexpr result_t errNetworkError = MakeResult(0x80010116u);

// --- facility 6: errno values in the low 16 bits ---
constexpr result_t errPosixBase = MakeResult(0x80060000u);

// Text of any result code: facility 0 by rtl_result_code_message, facility 1 by the platform table,
// everything else "Unknown result code". The view points at a static, NUL-terminated text.
std::string_view result_code_message(int code) noexcept;

// Text of a facility-0 value, matched on the whole 32-bit value.
std::string_view rtl_result_code_message(int code) noexcept;

// Text of a facility-1 value, matched on the whole 32-bit value.
std::string_view platform_result_code_message(int code) noexcept;

namespace posix {

// Result code for an errno value; never fails.
result_t ResultCodeFromSystemError(unsigned int error) noexcept;

}  // namespace posix
}  // namespace oxa
