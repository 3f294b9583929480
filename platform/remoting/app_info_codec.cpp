/*
 * Writes a vul::AppInfo as a plain run of values and reads it back. The stream carries no field
 * names or tags, so the two functions agree by order and width alone: a field added, moved or
 * resized in one must change the same way in the other. WriteAppInfo puts values straight into the
 * caller's Writer, while ReadAppInfo fills a local record and hands it over at the end.
 */
#include "platform/remoting/app_info_codec.h"

#include <utility>

namespace oxa::remoting {

bool WriteAppInfo(Writer& out, const vul::AppInfo& info) {
    out.U32(info.reserved1);
    // A refused list leaves the fields written before it in out, so a caller must drop the buffer
    // on false; DispatchAppInfoCall clears it for that reason.
    if (!out.TrMessages(info.messages1)) return false;
    out.String8(info.productVersion);
    out.I64(info.lastUpdateTime);
    out.I64(info.lastMyCompScanTime);
    out.U32(info.reserved6);
    out.U32(info.reserved7);
    out.String8(info.text8);
    out.I64(info.reserved9);
    out.I64(info.reserved10);
    out.Bool(info.isRollbackAvailable);
    out.U32(info.basesInfo.state);
    out.I64(info.basesInfo.releaseDate);
    out.U64(info.reserved13a);
    out.U32(info.reserved13b);
    out.I32(info.updateInstallState);
    out.String8(info.text14);
    out.Bool(info.flag15);
    out.U64(info.reserved16);
    out.String8(info.text17);
    out.U32(info.reserved18);
    if (!out.TrMessages(info.messages19)) return false;
    out.U32(info.reserved20);
    if (!out.TrMessages(info.messages21)) return false;
    out.U32(info.reserved22a);
    out.U32(info.reserved22b);
    out.U64(info.reserved22c);
    out.U32(info.reserved23a);
    out.U32(info.reserved23b);
    out.U32(info.reserved23c);
    out.U64(info.reserved24);
    out.Bool(info.flag25);
    out.U32(info.reserved26);
    // No element count goes on the wire: the reader walks the components of its own default
    // record, so both ends must hold the same number of them.
    for (const vul::AppInfo::ComponentStatus& component : info.components) {
        out.Bool(component.enabled);
        out.U32(component.availability);
    }
    out.Bool(info.flag28);
    return true;
}

bool ReadAppInfo(Reader& in, vul::AppInfo& info) {
    vul::AppInfo read;
    // The && chain stops at the first value that fails, so later fields keep their defaults, and
    // ok carries the failure past the loop below.
    bool ok = in.U32(read.reserved1) && in.TrMessages(read.messages1) && in.String8(read.productVersion) &&
              in.I64(read.lastUpdateTime) && in.I64(read.lastMyCompScanTime) && in.U32(read.reserved6) &&
              in.U32(read.reserved7) && in.String8(read.text8) && in.I64(read.reserved9) && in.I64(read.reserved10) &&
              in.Bool(read.isRollbackAvailable) && in.U32(read.basesInfo.state) && in.I64(read.basesInfo.releaseDate) &&
              in.U64(read.reserved13a) && in.U32(read.reserved13b) && in.I32(read.updateInstallState) &&
              in.String8(read.text14) && in.Bool(read.flag15) && in.U64(read.reserved16) && in.String8(read.text17) &&
              in.U32(read.reserved18) && in.TrMessages(read.messages19) && in.U32(read.reserved20) &&
              in.TrMessages(read.messages21) && in.U32(read.reserved22a) && in.U32(read.reserved22b) &&
              in.U64(read.reserved22c) && in.U32(read.reserved23a) && in.U32(read.reserved23b) &&
              in.U32(read.reserved23c) && in.U64(read.reserved24) && in.Bool(read.flag25) && in.U32(read.reserved26);
    for (vul::AppInfo::ComponentStatus& component : read.components)
        ok = ok && in.Bool(component.enabled) && in.U32(component.availability);
    ok = ok && in.Bool(read.flag28);
    if (!ok) return false;
    info = std::move(read);
    return true;
}

}  // namespace oxa::remoting
