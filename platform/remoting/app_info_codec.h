// The application information on the wire: every field of vul::AppInfo in declaration order, the
// message lists with the codec's nesting bound. Built on the remoting's Writer and Reader with the
// same rules: every count is checked against the bytes left, a failed reader stays failed, and the
// target record changes only when the whole record decoded.
#pragma once

#include "platform/remoting/codec.h"
#include "vul_utils/app_info.h"

namespace oxa::remoting {

// False when a message list is nested deeper than the reader accepts (nothing usable written).
bool WriteAppInfo(Writer& out, const vul::AppInfo& info);
bool ReadAppInfo(Reader& in, vul::AppInfo& info);

}  // namespace oxa::remoting
