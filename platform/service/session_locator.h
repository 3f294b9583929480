// The locator of one session: one object per interface of the service's table (served_interfaces.h),
// all made for the session's peer when the session starts; the service's own server asks it only
// for interfaces that cross the remoting.
#pragma once

#include <map>

#include "oxa/interfaces.h"
#include "platform/remoting/counted_object.h"
#include "platform/service/session_context.h"

namespace mivo::standin {

class SessionLocator final : public oxa::remoting::CountedObject<oxa::IServiceLocator> {
public:
    explicit SessionLocator(const SessionContext& session);

    // The session's object for iid with a reference for the caller; 0x8000004c for an interface
    // the service does not serve.
    result_t GetInterface(oxa::iid_t iid, std::uint32_t provider, void** out) override;

private:
    std::map<oxa::iid_t, oxa::objptr_t<oxa::IObject>> m_objects;
};

}  // namespace mivo::standin
