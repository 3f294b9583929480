/*
 * Pins the result codes to their texts, their bit layout and their mapping from errno values. Two
 * tables hold the expected answers, and a loop sends each row through result_code_message or
 * ResultCodeFromSystemError and prints the input of a row that fails. The codes in the tables are
 * plain numbers and not the library's constants, so a constant changed by mistake cannot change
 * the expectation along with it.
 */
#include "oxa/result.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

struct TextCase {
  // Unsigned, so that codes with the top bit set can be written as they are; MakeResult turns them
  // into the type that the library takes.
  std::uint32_t code;
  const char* text;
};

// Every listed code, plus the neighbours of listed codes that have no text.
const TextCase textCases[] = {
    {0x00000000u, "No error"},
    {0x00000001u, "False"},
    {0x00000002u, "Unknown result code"},
    {0x80000000u, "Unknown result code"},
    {0x80000001u, "Interface not supported"},
    {0x80000040u, "Unexpected"},
    {0x80000041u, "Out of memory"},
    {0x80000042u, "Not supported"},
    {0x80000043u, "Not implemented"},
    {0x80000044u, "Buffer too small"},
    {0x80000045u, "Access denied"},
    {0x80000046u, "Invalid argument"},
    {0x80000047u, "Unknown result code"},
    {0x80000049u, "Unknown result code"},
    {0x8000004Au, "Not matched"},
    {0x8000004Bu, "Unspecified error"},
    {0x8000004Cu, "Not found"},
    {0x8000004Du, "Found"},
    {0x8000004Eu, "Unknown result code"},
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
    {0x8000007Bu, "Unknown result code"},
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
    // Matched on the whole value, never on the low half.
    {0x00000046u, "Unknown result code"},
    {0x00000041u, "Unknown result code"},
    // Facility 1.
    {0x800100FFu, "Unknown result code"},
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
    {0x8001010Au, "Unknown result code"},
    {0x80010110u, "Cannot open an anonymous level security token"},
    {0x80010111u, "Password is invalid"},
    {0x80010112u, "Module not found"},
    {0x80010113u, "System image bad signature"},
    {0x80010114u, "Cloud file request aborted"},
    {0x80010115u, "Memory mapping failed"},
    {0x80010116u, "Network error"},
    {0x80010117u, "Unknown result code"},
    {0x00010101u, "Unknown result code"},
    {0x80010046u, "Unknown result code"},
    // Facility 6 and product facilities have no texts.
    {0x80060002u, "Unknown result code"},
    {0x8006000Bu, "Unknown result code"},
    {0xAD280001u, "Unknown result code"},
    {0xFFFFFFFFu, "Unknown result code"},
};

TEST(ResultCodeMessage, TextOfEveryCode) {
  for (const TextCase& c : textCases) {
    const std::string_view text = oxa::result_code_message(oxa::MakeResult(c.code));
    // The text is compared by content, and std::hex prints a failing code in the notation of the
    // table.
    EXPECT_EQ(std::string(text), c.text) << std::hex << c.code;
    // A static, NUL-terminated text whose length excludes the terminator.
    EXPECT_EQ(text.data()[text.size()], '\0') << std::hex << c.code;
  }
}

// "No error" has 8 characters; a terminator counted by mistake would make it 9.
TEST(ResultCodeMessage, NoErrorIsEightCharacters) { EXPECT_EQ(oxa::result_code_message(0).size(), 8u); }

TEST(ResultCodeMessage, RtlTableAnswersFacilityZeroOnly) {
  EXPECT_EQ(oxa::rtl_result_code_message(oxa::errInvalidArgument), "Invalid argument");
  // This code belongs to facility 1. result_code_message knows texts for that facility, but the
  // narrower function called here answers with its fallback.
  EXPECT_EQ(oxa::rtl_result_code_message(oxa::errFileNotFound), "Unknown result code");
  EXPECT_EQ(oxa::rtl_result_code_message(1), "False");
}

TEST(ResultCodes, LayoutAndSuccessTest) {
  // The top bit alone decides. Every value from 0 to 0x7FFFFFFF is a success, so 1, the code for
  // False, passes OXA_SUCCEEDED and cannot be told from 0 by this test.
  EXPECT_TRUE(OXA_SUCCEEDED(0));
  EXPECT_TRUE(OXA_SUCCEEDED(1));
  EXPECT_TRUE(OXA_SUCCEEDED(0x7FFFFFFF));
  EXPECT_FALSE(OXA_SUCCEEDED(oxa::errUnexpected));
  EXPECT_TRUE(OXA_FAILED(oxa::errUnexpected));
  EXPECT_FALSE(OXA_FAILED(oxa::sFalse));
  EXPECT_EQ(oxa::ResultFacility(oxa::errFileNotFound), 1u);
  // The errno value goes into the low half, so adding 11 leaves the facility at 6.
  EXPECT_EQ(oxa::ResultFacility(oxa::errPosixBase | 11), 6u);
  // 0xAD280001 shifted down by 16 bits is 0xAD28; without the top bit, which marks a failure,
  // 0x2D28 remains.
  EXPECT_EQ(oxa::ResultFacility(oxa::MakeResult(0xAD280001u)), 0x2D28u);
  EXPECT_EQ(OXA_RESULT(0x80000046), oxa::errInvalidArgument);
}

// An error number as the system reports it and the whole code expected for it, facility and
// failure bit included.
struct ErrnoCase {
  unsigned int error;
  std::uint32_t result;
};

// The listed errors become framework codes, and several may share one: EPERM and EACCES both give
// Access denied. Other numbers go into the low half of a facility 6 code, so EAGAIN, 11 on Linux,
// gives 0x80060000 + 0xB = 0x8006000B. 0xFFFF is the last that fits; 0x10000 would spill into the
// facility bits and gives the unspecified platform error, 0x80010100, instead.
const ErrnoCase errnoCases[] = {
    {0, 0x00000000u},
    {EPERM, 0x80000045u},
    {EACCES, 0x80000045u},
    {ENOENT, 0x80010102u},
    {EIO, 0x80000059u},
    {EBADF, 0x80010101u},
    {ENOMEM, 0x80000041u},
    {EBUSY, 0x8000004Fu},
    {ETXTBSY, 0x8000004Fu},
    {EEXIST, 0x80010105u},
    {ENOTDIR, 0x80010103u},
    {EINVAL, 0x80000046u},
    {ENOSPC, 0x80000062u},
    {ENAMETOOLONG, 0x8000005Cu},
    {ELOOP, 0x8000006Au},
    {EOVERFLOW, 0x80000044u},
    // Everything else below 0x10000 keeps its value in facility 6.
    {EAGAIN, 0x8006000Bu},
    {ESRCH, 0x80060003u},
    {EINTR, 0x80060004u},
    {EISDIR, 0x80060015u},
    {0xFFFFu, 0x8006FFFFu},
    {0x10000u, 0x80010100u},
    {0xFFFFFFFFu, 0x80010100u},
};

TEST(ResultCodeFromSystemError, MapsErrnoValues) {
  for (const ErrnoCase& c : errnoCases) {
    // The cast brings the signed result to the table's unsigned type, so that the two are compared
    // bit by bit.
    EXPECT_EQ(static_cast<std::uint32_t>(oxa::posix::ResultCodeFromSystemError(c.error)), c.result)
        << "errno " << c.error;
  }
}

TEST(ResultCodeFromSystemError, LinuxValuesMatchTheTable) {
  // The table is written for the Linux numbering.
  EXPECT_EQ(EPERM, 1);
  // If one of these numbers differs on a platform, the mapping rows cannot be relied on there: the
  // row for EAGAIN, for example, expects 11 in its low half.
  EXPECT_EQ(EACCES, 13);
  EXPECT_EQ(ETXTBSY, 26);
  EXPECT_EQ(ELOOP, 40);
  EXPECT_EQ(EOVERFLOW, 75);
}

}  // namespace
