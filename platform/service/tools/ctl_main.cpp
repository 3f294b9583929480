// mivo-standin-ctl --socket PATH COMMAND [ARGUMENTS]
// Sends one command to the stand-in service's control channel (PATH.ctl) and prints its answer.
//   ping | status | drop | hang | resume | reset | quit
//   set-role ROLE|default [--uid UID]
//   set-policy POLICY-JSON|none | set-rights RIGHTS-JSON | set-settings SETTINGS-JSON
//   backup-set BACKUP-JSON | backup-add OBJECTS-JSON | backup-settings SETTINGS-JSON | backup-status
//   emit EVENT-JSON
//   journal [--clear]
//   send REQUEST-JSON
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <json/reader.h>
#include <json/writer.h>

#include "platform/remoting/unix_socket.h"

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

bool ParseJson(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

bool ParseUnsigned(const std::string& text, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0' && out <= 0xFFFFFFFFul;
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

    Json::Value request(Json::objectValue);
    const std::string& command = args[0];
    request["cmd"] = command;
    if (command == "set-role") {
        if (args.size() != 2 && args.size() != 4) return Usage();
        unsigned long value = 0;
        if (args[1] == "default")
            request["role"] = Json::Value();
        else if (ParseUnsigned(args[1], value))
            request["role"] = static_cast<Json::UInt>(value);
        else
            return Usage();
        if (args.size() == 4) {
            if (args[2] != "--uid" || !ParseUnsigned(args[3], value)) return Usage();
            request["uid"] = static_cast<Json::UInt>(value);
        }
    } else if (command == "set-policy" || command == "set-rights" || command == "set-settings") {
        // The JSON forms of the world file's "policy", "rights" and "settings".
        const std::string member = command.substr(4);
        if (args.size() != 2) return Usage();
        if (command == "set-policy" && args[1] == "none")
            request[member] = Json::Value();
        else if (!ParseJson(args[1], request[member]))
            return Usage();
    } else if (command == "emit") {
        if (args.size() != 2 || !ParseJson(args[1], request["event"])) return Usage();
    } else if (command == "journal") {
        if (args.size() == 2 && args[1] == "--clear")
            request["clear"] = true;
        else if (args.size() != 1)
            return Usage();
    } else if (command == "backup-set" || command == "backup-add" || command == "backup-settings") {
        // The world file's "backup" part, a list of its "objects", or its "settings".
        const char* member = command == "backup-set" ? "backup" : command == "backup-add" ? "objects" : "settings";
        if (args.size() != 2 || !ParseJson(args[1], request[member])) return Usage();
    } else if (command == "send") {
        if (args.size() != 2 || !ParseJson(args[1], request) || !request.isObject()) return Usage();
    } else if (args.size() != 1) {
        return Usage();
    }

    oxa::remoting::UniqueFd fd;
    if (OXA_FAILED(oxa::remoting::ConnectUnix(socket + ".ctl", fd))) {
        std::fprintf(stderr, "mivo-standin-ctl: cannot connect to %s.ctl\n", socket.c_str());
        return 1;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string line = Json::writeString(writer, request) + "\n";
    if (OXA_FAILED(oxa::remoting::WriteAll(fd.Get(), reinterpret_cast<const std::uint8_t*>(line.data()), line.size(),
                                           oxa::remoting::DeadlineAfter(10000)))) {
        std::fprintf(stderr, "mivo-standin-ctl: cannot send the command\n");
        return 1;
    }
    std::string reply;
    char buffer[4096];
    while (reply.find('\n') == std::string::npos) {
        if (oxa::remoting::WaitReadable(fd.Get(), oxa::remoting::DeadlineAfter(10000)) <= 0) break;
        const ssize_t n = ::recv(fd.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    if (reply.empty()) {
        std::fprintf(stderr, "mivo-standin-ctl: no answer\n");
        return 1;
    }
    std::fputs(reply.c_str(), stdout);
    Json::Value answer;
    return ParseJson(reply, answer) && answer.get("ok", false).asBool() ? 0 : 1;
}
