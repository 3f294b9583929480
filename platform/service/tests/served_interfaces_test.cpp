// The service's table and the remoting's table name the same interfaces: one served but not in the
// remoting could never be reached, and one in the remoting but not served would fail every client.
#include <set>

#include <gtest/gtest.h>

#include "platform/remoting/remote_interfaces.h"
#include "platform/service/event_hub.h"
#include "platform/service/served_interfaces.h"
#include "platform/service/session_locator.h"
#include "platform/service/world.h"

namespace mivo::standin {
namespace {

TEST(ServedInterfaces, TheServiceServesWhatTheRemotingCarries) {
    std::set<oxa::iid_t> served, carried;
    for (const ServedInterface* row = ServedInterfacesBegin(); row != ServedInterfacesEnd(); ++row)
        served.insert(row->iid);
    for (const auto* row = oxa::remoting::RemoteInterfacesBegin(); row != oxa::remoting::RemoteInterfacesEnd(); ++row)
        carried.insert(row->iid);
    EXPECT_EQ(served, carried);
}

TEST(ServedInterfaces, TheSessionHandsOutEachObjectAsItsInterface) {
    World world("", "");
    std::string error;
    ASSERT_TRUE(world.Load(error)) << error;
    EventHub hub;
    oxa::objptr_t<oxa::IServiceLocator> locator;
    locator.Attach(new SessionLocator(SessionContext{world, hub, oxa::remoting::PeerCredentials{}}));
    for (const ServedInterface* row = ServedInterfacesBegin(); row != ServedInterfacesEnd(); ++row) {
        void* object = nullptr;
        ASSERT_EQ(locator->GetInterface(row->iid, 0, &object), 0) << std::hex << row->iid;
        void* same = nullptr;
        EXPECT_EQ(static_cast<oxa::IObject*>(object)->QueryInterface(row->iid, &same), 0) << std::hex << row->iid;
        EXPECT_EQ(same, object);
        static_cast<oxa::IObject*>(same)->Release();
        static_cast<oxa::IObject*>(object)->Release();
    }
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(locator->GetInterface(0x12345678u, 0, &none), oxa::errNotFound);
    EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace mivo::standin
