/*
 * Builds a control request from command-line words and exchanges it for one answer over the
 * control socket. ControlRequestFromArguments checks the number and form of the arguments and
 * fills in the JSON; SendControlRequest writes that as one line and reads until a line comes back.
 * Both return false with a message in error, and a failed build can leave request partly filled,
 * so it is only for use after true.
 */
#include "platform/service/control_client.h"

#include <sys/socket.h>
#include <sys/types.h>

#include <cstdlib>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "platform/remoting/unix_socket.h"

namespace mivo::standin {

namespace {

// The parser's own message is dropped, as callers word their errors themselves. A bare number or
// string parses too, so callers that need an object test for it.
bool ParseJson(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

// Base 0 takes the prefixes of C: "0x10" gives 16 and "010" gives 8. Empty text needs its own
// test, because end then already points at the terminating zero. The upper bound keeps the casts
// to Json::UInt from cutting off bits.
bool ParseUnsigned(const std::string& text, unsigned long& out) {
    char* end = nullptr;
    out = std::strtoul(text.c_str(), &end, 0);
    return !text.empty() && *end == '\0' && out <= 0xFFFFFFFFul;
}

}  // namespace

bool ControlRequestFromArguments(const std::vector<std::string>& args, Json::Value& request, std::string& error) {
    request = Json::Value(Json::objectValue);
    if (args.empty()) {
        error = "no command";
        return false;
    }
    const std::string& command = args[0];
    // Always returns false, so that a branch can set the error and leave in one statement.
    const auto bad = [&](const char* what) {
        error = "\"" + command + "\": " + what;
        return false;
    };
    request["cmd"] = command;
    if (command == "set-role") {
        if (args.size() != 2 && args.size() != 4) return bad("takes ROLE|default [--uid UID]");
        unsigned long value = 0;
        if (args[1] == "default")
            request["role"] = Json::Value();
        else if (ParseUnsigned(args[1], value))
            request["role"] = static_cast<Json::UInt>(value);
        else
            return bad("the role must be an unsigned number or default");
        // Without --uid the request has no "uid" member at all.
        if (args.size() == 4) {
            if (args[2] != "--uid" || !ParseUnsigned(args[3], value)) return bad("takes ROLE|default [--uid UID]");
            request["uid"] = static_cast<Json::UInt>(value);
        }
    } else if (command == "set-policy" || command == "set-rights" || command == "set-settings") {
        // The JSON forms of the world file's "policy", "rights" and "settings".
        const std::string member = command.substr(4);
        // The member is the command less its "set-": "set-policy" fills "policy". Only there does
        // the word none stand for null; for the other two it goes to the parser and fails as JSON.
        if (args.size() != 2) return bad("takes one JSON argument");
        if (command == "set-policy" && args[1] == "none")
            request[member] = Json::Value();
        else if (!ParseJson(args[1], request[member]))
            return bad("the argument is not JSON");
    } else if (command == "emit") {
        // The count is tested first, so args[1] is not touched when it is absent.
        if (args.size() != 2 || !ParseJson(args[1], request["event"])) return bad("takes an event's JSON");
    } else if (command == "journal") {
        if (args.size() == 2 && args[1] == "--clear")
            request["clear"] = true;
        else if (args.size() != 1)
            return bad("takes only --clear");
    } else if (command == "backup-set" || command == "backup-add" || command == "backup-settings") {
        // The world file's "backup" part, a list of its "objects", or its "settings".
        const char* member = command == "backup-set" ? "backup" : command == "backup-add" ? "objects" : "settings";
        if (args.size() != 2 || !ParseJson(args[1], request[member])) return bad("takes one JSON argument");
    } else if (command == "send") {
        // The parsed object replaces the whole request, including the "cmd" set above, so it has
        // to bring its own.
        if (args.size() != 2 || !ParseJson(args[1], request) || !request.isObject())
            return bad("takes a request's JSON object");
    } else if (args.size() != 1) {
        // A name not listed above passes when it stands alone; whether it means anything is left
        // to the service.
        return bad("takes no arguments");
    }
    return true;
}

// The timeout applies to the sending and then afresh to each wait for more of the answer, so the
// whole exchange can take longer than timeoutMs.
bool SendControlRequest(const std::string& controlPath, const Json::Value& request, Json::Value& answer,
                        std::string& error, std::int64_t timeoutMs) {
    oxa::remoting::UniqueFd fd;
    if (OXA_FAILED(oxa::remoting::ConnectUnix(controlPath, fd))) {
        error = "cannot connect to " + controlPath;
        return false;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    const std::string line = Json::writeString(writer, request) + "\n";
    if (OXA_FAILED(oxa::remoting::WriteAll(fd.Get(), reinterpret_cast<const std::uint8_t*>(line.data()), line.size(),
                                           oxa::remoting::DeadlineAfter(timeoutMs)))) {
        error = "cannot send the command";
        return false;
    }
    std::string reply;
    char buffer[4096];
    // An answer may come in pieces. On a timeout, an error or a closed connection the loop ends
    // with what has arrived, which is then parsed like a full line.
    while (reply.find('\n') == std::string::npos) {
        if (oxa::remoting::WaitReadable(fd.Get(), oxa::remoting::DeadlineAfter(timeoutMs)) <= 0) break;
        const ssize_t n = ::recv(fd.Get(), buffer, sizeof(buffer), 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    if (reply.empty()) {
        error = "no answer";
        return false;
    }
    // True means only that an object came back: a refusal such as {"ok": false} gets here too, and
    // the caller has to look at it.
    if (!ParseJson(reply, answer) || !answer.isObject()) {
        error = "the answer is not a JSON object: " + reply;
        return false;
    }
    return true;
}

}  // namespace mivo::standin
