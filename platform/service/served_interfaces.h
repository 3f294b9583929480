// What the stand-in service serves, one row per part: the interfaces each session offers (keyed by
// the interface's id; every one needs its row in the remoting's table too,
// platform/remoting/remote_interfaces.cpp) and the control commands of the parts' worlds.
//
// A new interface is one row in kServed (served_interfaces.cpp) with its session object, a class
// made from the session's context (see app_info_services.h), and, when the part has control
// commands, one row in kControls.
#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include <json/value.h>

#include "oxa/interfaces.h"
#include "platform/service/session_context.h"

namespace mivo::standin {

struct ServedInterface {
    oxa::iid_t iid;
    // The session's object for the interface, with one reference for the caller.
    oxa::IObject* (*make)(const SessionContext& session);
};

template <class Interface, class Object>
constexpr ServedInterface Serve() {
    static_assert(std::is_base_of_v<Interface, Object>, "the session object must implement the interface");
    return ServedInterface{oxa::iid_of<Interface>, [](const SessionContext& session) -> oxa::IObject* {
                               return static_cast<Interface*>(new Object(session));
                           }};
}

// The commands of one part: the answer to cmd, or nothing when cmd is not one of the part's.
using PartControl = std::optional<Json::Value> (*)(World& world, EventHub& hub, const std::string& cmd,
                                                   const Json::Value& request);

const ServedInterface* ServedInterfacesBegin();
const ServedInterface* ServedInterfacesEnd();
const PartControl* PartControlsBegin();
const PartControl* PartControlsEnd();

}  // namespace mivo::standin
