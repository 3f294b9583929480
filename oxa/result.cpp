/*
 * Turns result codes into English texts and errno values into result codes. A text query picks one
 * of two constant tables by the code's facility, then scans that table for the exact 32-bit value;
 * a miss at either step yields the same fallback text. The errno mapping is separate: it folds
 * selected numbers into runtime or platform codes, which have texts, and packs the rest into
 * facility 6, which has none. Nothing here allocates or keeps mutable state.
 */
#include "oxa/result.h"

#include <cstddef>

namespace oxa {
namespace {

struct CodeText {
  std::uint32_t code;
  std::string_view text;
};

// Shared by the facility switch and the table scan, so callers cannot tell an unknown facility
// from an unlisted code.
constexpr std::string_view unknownText = "Unknown result code";

// Sorted for reading only; the scan does not rely on order, but with a duplicated code the first
// entry would win.
constexpr CodeText rtlTable[] = {
    {0x00000000u, "No error"},
    {0x00000001u, "False"},
    {0x80000001u, "Interface not supported"},
    {0x80000040u, "Unexpected"},
    {0x80000041u, "Out of memory"},
    {0x80000042u, "Not supported"},
    {0x80000043u, "Not implemented"},
    {0x80000044u, "Buffer too small"},
    {0x80000045u, "Access denied"},
    {0x80000046u, "Invalid argument"},
    {0x8000004Au, "Not matched"},
    {0x8000004Bu, "Unspecified error"},
    {0x8000004Cu, "Not found"},
    {0x8000004Du, "Found"},
    {0x8000004Fu, "Locked"},
    {0x80000050u, "Not locked"},
    {0x80000051u, "Operation cancelled"},
    {0x80000057u, "Method not found"},
    {0x80000058u, "Stack is empty"},
    {0x80000059u, "Media error"},
    {0x8000005Au, "Invalid signature"},
    {0x8000005Bu, "Invalid version"},
    {0x8000005Cu, "Invalid size"},
    {0x8000005Du, "Invalid type"},
    {0x8000005Eu, "Invalid index"},
    {0x80000062u, "Out of space"},
    {0x80000063u, "Not ready"},
    {0x80000064u, "Less than"},
    {0x80000065u, "More than"},
    {0x80000066u, "Prohibited"},
    {0x80000067u, "Already done"},
    {0x80000068u, "Need reboot"},
    {0x80000069u, "Bases corrupted"},
    {0x8000006Au, "Invalid state"},
    {0x8000006Bu, "Not initialized"},
    {0x8000006Cu, "Insufficient resources"},
    {0x80000071u, "Invalid result"},
    {0x80000072u, "Unknown exception"},
    {0x80000076u, "Meta information not found"},
    {0x80000077u, "Numerical type overflow"},
    {0x80000078u, "File is too big"},
    {0x80000079u, "Trace level ok"},
    {0x8000007Au, "Trace level prohibited"},
    {0x80000100u, "Class not found"},
    {0x80000101u, "Settings are required"},
    {0x80000102u, "Unexpected settings"},
    {0x80000103u, "Wrong settings type"},
    {0x80000104u, "Wrong settings revision"},
    {0x80000105u, "Settings not found"},
    {0x80000106u, "Object is untrusted"},
    {0x80000180u, "Property not found"},
    {0x80000221u, "Operation timeout"},
    {0x80000300u, "Invalid symbol"},
    {0x80000301u, "Non dec symbol"},
    {0x80000302u, "Non hex symbol"},
    {0x80000303u, "Non base64 symbol"},
    {0x80000310u, "Syntax error"},
    {0x80000311u, "GUID syntax error"},
    {0x80000312u, "OID syntax error"},
    {0x80000313u, "DateTime syntax error"},
};
// Catches an entry added or dropped by accident, not a wrong code or text; a new entry must raise
// this number too.
static_assert(sizeof(rtlTable) / sizeof(rtlTable[0]) == 60, "60 framework runtime codes");

constexpr CodeText platformTable[] = {
    {0x80010100u, "Unspecified platform error"},
    {0x80010101u, "Invalid handle"},
    {0x80010102u, "File not found"},
    {0x80010103u, "Path not found"},
    {0x80010104u, "Sharing violation"},
    {0x80010105u, "Already exists"},
    {0x80010106u, "Wait abandoned"},
    {0x80010107u, "Symbol not found"},
    {0x80010108u, "Sxs is incorrect"},
    {0x80010109u, "Invalid path name"},
    {0x80010110u, "Cannot open an anonymous level security token"},
    {0x80010111u, "Password is invalid"},
    {0x80010112u, "Module not found"},
    {0x80010113u, "System image bad signature"},
    {0x80010114u, "Cloud file request aborted"},
    {0x80010115u, "Memory mapping failed"},
    {0x80010116u, "Network error"},
};
static_assert(sizeof(platformTable) / sizeof(platformTable[0]) == 17, "17 platform codes");

// N is deduced from the array, so one linear scan serves tables of different lengths. The returned
// view refers to a string literal and stays valid for the whole run.
template <std::size_t N>
std::string_view Lookup(const CodeText (&table)[N], int code) noexcept {
  // Failures arrive as negative ints while the tables use unsigned spellings: -2147483583 becomes
  // 0x80000041 and finds "Out of memory".
  const std::uint32_t value = static_cast<std::uint32_t>(code);
  for (const CodeText& entry : table) {
    if (entry.code == value) return entry.text;
  }
  return unknownText;
}

}  // namespace

std::string_view rtl_result_code_message(int code) noexcept { return Lookup(rtlTable, code); }

std::string_view platform_result_code_message(int code) noexcept { return Lookup(platformTable, code); }

std::string_view result_code_message(int code) noexcept {
  // The facility excludes the sign bit, so 0x80010102 and 0x00010102 both select the platform
  // table; only the first matches an entry there.
  switch (ResultFacility(code)) {
    case facilityRuntime:
      return rtl_result_code_message(code);
    case facilityPlatform:
      return platform_result_code_message(code);
    // Packed errno codes end here too: 0x8006000B has facility 6 and gets the fallback text.
    default:
      return unknownText;
  }
}

namespace posix {

// The cases are literal numbers in Linux numbering, not errno macros, so the mapping does not vary
// with the build platform. Grouped cases lose the original errno: 1 and 13 give the same code.
result_t ResultCodeFromSystemError(unsigned int error) noexcept {
  switch (error) {
    case 0:
      return sOk;
    case 1:   // EPERM
    case 13:  // EACCES
      return errAccessDenied;
    case 2:  // ENOENT
      return errFileNotFound;
    case 5:  // EIO
      return errMediaError;
    case 9:  // EBADF
      return errInvalidHandle;
    case 12:  // ENOMEM
      return errOutOfMemory;
    case 16:  // EBUSY
    case 26:  // ETXTBSY
      return errLocked;
    case 17:  // EEXIST
      return errAlreadyExists;
    case 20:  // ENOTDIR
      return errPathNotFound;
    case 22:  // EINVAL
      return errInvalidArgument;
    case 28:  // ENOSPC
      return errOutOfSpace;
    case 36:  // ENAMETOOLONG
      return errInvalidSize;
    case 40:  // ELOOP
      return errInvalidState;
    case 75:  // EOVERFLOW
      return errBufferTooSmall;
    default:
      break;
  }
  // A larger value would spill into the facility bits: 0x10000 would turn facility 6 into 7. A
  // negative errno converted to unsigned also lands here.
  if (error > 0xFFFFu) return errPlatformUnspecified;
  // Keeps the errno in the low 16 bits with the failure bit set: 11 becomes 0x8006000B.
  return MakeResult(0x80060000u | error);
}

}  // namespace posix
}  // namespace oxa
