/*
 * Turns a result code into text for a user. Two constant tables are loaded once into hash maps:
 * one for codes whose message stands by itself, one for codes whose message quotes the number.
 * ResultCodeToText asks the first map, then the second, and falls back to a general message; in
 * the last two cases ResultCodeToHexString supplies the number. The maps are filled during static
 * initialization, so a lookup made from another source file's static initializer may come before
 * they exist.
 */
#include "vul_utils/translated_message.h"

#include <ios>
#include <iterator>
#include <sstream>
#include <utility>

namespace vul {

namespace {

using Pair = std::pair<result_t, Msg>;

// POSIX errors that the framework carries as 0x8006xxxx (those it has no code of its own for).
constexpr result_t PosixCode(uint32_t error) { return oxa::MakeResult(0x80060000u | error); }

// Several codes may share a message: errInvalidSize and errNumericalOverflow both give
// kResultInvalidArgument. These messages go out without the number, so the text alone does not
// tell such codes apart. The POSIX rows use Linux error numbers; PosixCode(110), for instance, is
// built from 0x8006006e.
constexpr Pair kOwnMessages[] = {
    {oxa::errInterfaceNotSupported, msg::kResultInterfaceNotSupported},
    {oxa::errUnexpected, msg::kResultUnexpected},
    {oxa::errOutOfMemory, msg::kResultOutOfMemory},
    {oxa::errNotSupported, msg::kResultNotSupported},
    {oxa::errNotImplemented, msg::kResultNotImplemented},
    {oxa::errBufferTooSmall, msg::kResultInsufficientResources},
    {oxa::errAccessDenied, msg::kResultAccessDenied},
    {oxa::errInvalidArgument, msg::kResultInvalidArgument},
    {oxa::errNotMatched, msg::kResultNotFound},
    {oxa::errUnspecified, msg::kResultUnspecified},
    {oxa::errNotFound, msg::kResultNotFound},
    {oxa::errFound, msg::kResultAlreadyExists},
    {oxa::errLocked, msg::kResultLocked},
    {oxa::errNotLocked, msg::kResultInvalidState},
    {oxa::errOperationCancelled, msg::kResultOperationCancelled},
    {oxa::errMediaError, msg::kResultPlatformUnspecified},
    {oxa::errInvalidSignature, msg::kResultInvalidArgument},
    {oxa::errInvalidVersion, msg::kResultInvalidArgument},
    {oxa::errInvalidSize, msg::kResultInvalidArgument},
    {oxa::errInvalidType, msg::kResultInvalidArgument},
    {oxa::errInvalidIndex, msg::kResultInvalidArgument},
    {oxa::errOutOfSpace, msg::kResultOutOfSpace},
    {oxa::errNotReady, msg::kResultNotReady},
    {oxa::errLessThan, msg::kResultInvalidArgument},
    {oxa::errMoreThan, msg::kResultInvalidArgument},
    {oxa::errProhibited, msg::kResultProhibited},
    {oxa::errAlreadyDone, msg::kResultAlreadyDone},
    {oxa::errNeedReboot, msg::kResultNeedReboot},
    {oxa::errBasesCorrupted, msg::kResultBasesCorrupted},
    {oxa::errInvalidState, msg::kResultInvalidState},
    {oxa::errNotInitialized, msg::kResultNotInitialized},
    {oxa::errInsufficientResources, msg::kResultInsufficientResources},
    {oxa::errInvalidResult, msg::kResultInvalidResult},
    {oxa::errUnknownException, msg::kResultUnknownException},
    {oxa::errNumericalOverflow, msg::kResultInvalidArgument},
    {oxa::errFileTooBig, msg::kResultInvalidArgument},
    {oxa::errTraceLevelProhibited, msg::kResultProhibited},
    {oxa::errSettingsRequired, msg::kResultInvalidArgument},
    {oxa::errUnexpectedSettings, msg::kResultInvalidArgument},
    {oxa::errWrongSettingsType, msg::kResultInvalidArgument},
    {oxa::errWrongSettingsRevision, msg::kResultInvalidArgument},
    {oxa::errSettingsNotFound, msg::kResultNotFound},
    {oxa::errObjectUntrusted, msg::kResultAccessDenied},
    {oxa::errOperationTimeout, msg::kResultOperationTimeout},
    {oxa::errInvalidSymbol, msg::kResultInvalidArgument},
    {oxa::errNonDecSymbol, msg::kResultInvalidArgument},
    {oxa::errNonHexSymbol, msg::kResultInvalidArgument},
    {oxa::errNonBase64Symbol, msg::kResultInvalidArgument},
    {oxa::errSyntaxError, msg::kResultInvalidArgument},
    {oxa::errDateTimeSyntaxError, msg::kResultInvalidArgument},
    {oxa::errPlatformUnspecified, msg::kResultPlatformUnspecified},
    {oxa::errInvalidHandle, msg::kResultInvalidArgument},
    {oxa::errFileNotFound, msg::kResultFileNotFound},
    {oxa::errPathNotFound, msg::kResultPathNotFound},
    {oxa::errSharingViolation, msg::kResultLocked},
    {oxa::errAlreadyExists, msg::kResultAlreadyExists},
    {oxa::errInvalidPathName, msg::kResultPathNotFound},
    {oxa::errCannotOpenAnonymousToken, msg::kResultAccessDenied},
    {oxa::errPasswordInvalid, msg::kResultAccessDenied},
    {oxa::errModuleNotFound, msg::kResultFileNotFound},
    {oxa::errMemoryMappingFailed, msg::kResultInsufficientResources},
    {oxa::errNetworkError, msg::kResultNetworkError},
    // The application-settings handler's refusals.
    {oxa::MakeResult(0xad280007u), msg::kAppSettingsCannotBeApplied},
    {oxa::MakeResult(0xad280008u), msg::kAppSettingsChangeRejected},
    // Results of the service's components with messages of the service's own catalogue; the
    // success-class code shares the message of its failure.
    {oxa::MakeResult(0xa04c0001u), 28},
    {oxa::MakeResult(0x204c0001u), 28},
    {oxa::MakeResult(0xa04c001eu), 664},
    {oxa::MakeResult(0xa0460003u), 454},
    {PosixCode(3), msg::kResultNotFound},                 // ESRCH
    {PosixCode(4), msg::kResultOperationCancelled},       // EINTR
    {PosixCode(6), msg::kResultFileNotFound},             // ENXIO
    {PosixCode(7), msg::kResultInvalidArgument},          // E2BIG
    {PosixCode(10), msg::kResultNotFound},                // ECHILD
    {PosixCode(11), msg::kResultNotReady},                // EAGAIN
    {PosixCode(14), msg::kResultInvalidArgument},         // EFAULT
    {PosixCode(19), msg::kResultNotFound},                // ENODEV
    {PosixCode(21), msg::kResultInvalidArgument},         // EISDIR
    {PosixCode(23), msg::kResultInsufficientResources},   // ENFILE
    {PosixCode(24), msg::kResultInsufficientResources},   // EMFILE
    {PosixCode(27), msg::kResultInvalidArgument},         // EFBIG
    {PosixCode(30), msg::kResultAccessDenied},            // EROFS
    {PosixCode(31), msg::kResultInsufficientResources},   // EMLINK
    {PosixCode(32), msg::kResultNetworkError},            // EPIPE
    {PosixCode(35), msg::kResultLocked},                  // EDEADLK
    {PosixCode(37), msg::kResultInsufficientResources},   // ENOLCK
    {PosixCode(38), msg::kResultNotImplemented},          // ENOSYS
    {PosixCode(39), msg::kResultInvalidState},            // ENOTEMPTY
    {PosixCode(104), msg::kResultNetworkError},           // ECONNRESET
    {PosixCode(107), msg::kResultNoConnection},           // ENOTCONN
    {PosixCode(110), msg::kResultOperationTimeout},       // ETIMEDOUT
    {PosixCode(111), msg::kResultNoConnection},           // ECONNREFUSED
    {PosixCode(113), msg::kResultNetworkError},           // EHOSTUNREACH
};

// Internal failures of the service's settings component that a user cannot act on: the message
// names the code for the support team. 0xa0460009 is listed twice; its first pair counts.
constexpr Pair kMessagesWithCode[] = {
    {oxa::MakeResult(0xa0460009u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460002u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460004u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460005u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460006u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460007u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa0460009u), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa046000au), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa046000bu), msg::kInternalErrorWithCode},
    {oxa::MakeResult(0xa046000cu), msg::kInternalErrorWithCode},
};
// Counts rows, not distinct codes: the ten rows of the second table make nine map entries. Adding
// or removing a row stops the build until the number here is changed with it.
static_assert(std::size(kOwnMessages) == 92 && std::size(kMessagesWithCode) == 10, "the product's table sizes");

// The first pair of a code wins.
template <size_t N>
ResultCodeMessageMap MakeMap(const Pair (&pairs)[N])
{
    ResultCodeMessageMap map;
    // emplace leaves an entry alone when its key is already there, so table order decides between
    // two rows of one code. Assigning through operator[] would let the last row win instead.
    for (const Pair& pair : pairs)
        map.emplace(pair.first, pair.second);
    return map;
}

}  // namespace

// The tables are compile-time constants, so they are ready whenever this runs. The map is const
// afterwards, so concurrent lookups need no lock.
const ResultCodeMessageMap ResultCodeMessageIds = MakeMap(kOwnMessages);
// The neighbouring code 0xa0460003 is in the first map, so it gets message 454 and not the
// internal-error text.
const ResultCodeMessageMap ResultCodeMessageIdsWithCode = MakeMap(kMessagesWithCode);

std::string ResultCodeToHexString(const result_t& code) noexcept
{
    // An exception leaving a noexcept function would end the program, hence two handlers: the
    // inner one answers a failed stream with the marker, the outer one a failed marker with an
    // empty string.
    try {
        // Made before the stream is tried, so the marker already exists if formatting runs out of
        // memory. If this construction throws, the next call tries it again.
        static const std::string marker(kHexStringFailedMarker);
        try {
            std::ostringstream stream;
            // The mask clears the decimal flag that a new stream starts with. With both base flags
            // set the number would come out in decimal.
            stream.setf(std::ios_base::hex | std::ios_base::showbase,
                        std::ios_base::basefield | std::ios_base::showbase);
            // showbase puts the 0x in front, as in "0x80060004", but adds no prefix to a zero.
            stream << static_cast<uint32_t>(code);
            return stream.str();
        } catch (...) {
            // Returning copies the string, which can allocate and throw; that exception leaves
            // this handler and lands in the outer one.
            return marker;
        }
    } catch (...) {
        // An empty string needs no allocation.
        return std::string();
    }
}

// For example, 0xa0460003 ends at the first lookup, 0xa0460004 is found by the second and its
// message is filled with "0xa0460004", and a code in neither map gets kOperationFailedWithCode
// filled the same way. Nothing here tests for success, so a success code without a row gets that
// general message too.
std::string ResultCodeToText(result_t code)
{
    // This map takes precedence: a code listed in both would get its own message, without the
    // number.
    const auto own = ResultCodeMessageIds.find(code);
    if (own != ResultCodeMessageIds.end())
        return TranslationInnards::Tr(own->second, 0);
    const auto withCode = ResultCodeMessageIdsWithCode.find(code);
    const Msg id = withCode != ResultCodeMessageIdsWithCode.end() ? withCode->second : msg::kOperationFailedWithCode;
    // The hex text is the one argument. By trFormat's rules a catalogue text without a placeholder
    // drops it, and one with two placeholders becomes the marker.
    return trFormat(id, 0, ResultCodeToHexString(code));
}

}  // namespace vul
