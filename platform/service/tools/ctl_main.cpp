// mivo-standin-ctl --socket PATH COMMAND [ARGUMENTS]
// Sends one command to the stand-in service's control channel (PATH.ctl) and prints its answer.
//   ping | status | drop | hang | resume | reset | quit
//   set-role ROLE|default [--uid UID]
//   set-policy POLICY-JSON|none | set-rights RIGHTS-JSON | set-settings SETTINGS-JSON
//   backup-set BACKUP-JSON | backup-add OBJECTS-JSON | backup-settings SETTINGS-JSON | backup-status
//   emit EVENT-JSON
//   journal [--clear]
//   send REQUEST-JSON
#include <cstdio>
#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "platform/service/control_client.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: mivo-standin-ctl --socket PATH COMMAND [ARGS]\n"
                 "  ping | status | drop | hang | resume | reset | quit\n"
                 "  set-role ROLE|default [--uid UID]\n"
                 "  set-policy POLICY-JSON|none | set-rights RIGHTS-JSON | set-settings SETTINGS-JSON\n"
                 "  backup-set BACKUP-JSON | backup-add OBJECTS-JSON | backup-settings SETTINGS-JSON | backup-status\n"
                 "  emit EVENT-JSON\n"
                 "  journal [--clear]\n"
                 "  send REQUEST-JSON\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string socket;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--socket" && i + 1 < argc)
            socket = argv[++i];
        else
            args.push_back(arg);
    }
    if (socket.empty() || args.empty()) return Usage();

    Json::Value request;
    std::string error;
    if (!mivo::standin::ControlRequestFromArguments(args, request, error)) return Usage();
    Json::Value answer;
    if (!mivo::standin::SendControlRequest(socket + ".ctl", request, answer, error)) {
        std::fprintf(stderr, "mivo-standin-ctl: %s\n", error.c_str());
        return 1;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::fputs((Json::writeString(writer, answer) + "\n").c_str(), stdout);
    return answer.get("ok", false).asBool() ? 0 : 1;
}
