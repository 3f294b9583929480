// The interfaces that cross the remoting, one row each, keyed by the interface's id: the client's
// proxy and the service's stub. The remote locator makes proxies only for these, and the service
// answers calls only to these; everything else is refused on both sides.
//
// A new interface is one row in remote_interfaces.cpp, plus its codec: the proxy class (a
// CountedObject of the interface that takes the connection) and the stub function that decodes
// one call's arguments, runs it on the service's object and encodes the outs (see
// app_info_provider_proxy.h for a small one).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

#include "oxa/interfaces.h"

namespace oxa::remoting {

class ClientConnection;
class ServerConnection;
class Reader;
class Writer;

struct RemoteInterface {
    iid_t iid;
    // A proxy over the connection with one reference in *out.
    result_t (*makeProxy)(const std::shared_ptr<ClientConnection>& connection, void** out);
    // Runs one call on the service's object (one the session handed out for iid).
    result_t (*dispatch)(ServerConnection& connection, IObject* object, std::uint32_t operation, Reader& in,
                         Writer& outs);
    // Whether the stub of an operation may wait for a callback's answer while it runs (such calls
    // run on the connection's dispatcher thread, never on its reader); null: none does.
    bool (*mayCallBack)(std::uint32_t operation);
};

// The row of iid; null when the interface does not cross.
const RemoteInterface* FindRemoteInterface(iid_t iid);
// Every row, for tests.
const RemoteInterface* RemoteInterfacesBegin();
const RemoteInterface* RemoteInterfacesEnd();

// --- client side ---

// A proxy for interface iid over the connection, with one reference in *out; 0x80000001 when the
// remoting has no proxy for that interface.
result_t CreateProxy(const std::shared_ptr<ClientConnection>& connection, iid_t iid, void** out);

// --- service side ---

// Whether the call may wait for a callback's answer: never for the locator's question, as the
// interface's row says for a known interface, and (to be safe) yes for anything unknown.
bool StubMayCallBack(iid_t iid, std::uint32_t operation);

// Decodes the arguments of one call, runs it on the service's object and encodes the outs;
// 0x80000001 for an interface that does not cross.
result_t DispatchServiceCall(ServerConnection& connection, iid_t iid, IObject* object, std::uint32_t operation,
                             Reader& in, Writer& outs);

namespace detail {

template <class Interface, class Proxy>
result_t MakeProxy(const std::shared_ptr<ClientConnection>& connection, void** out) {
    if (!out) return errInvalidArgument;
    *out = nullptr;
    auto* proxy = new (std::nothrow) Proxy(connection);
    if (!proxy) return errOutOfMemory;
    *out = static_cast<Interface*>(proxy);
    return sOk;
}

// The object is what the session's locator handed out for the interface's id.
template <class Interface, result_t (*Stub)(Interface*, std::uint32_t, Reader&, Writer&)>
result_t Dispatch(ServerConnection&, IObject* object, std::uint32_t operation, Reader& in, Writer& outs) {
    return Stub(static_cast<Interface*>(object), operation, in, outs);
}

template <class Interface, result_t (*Stub)(ServerConnection&, Interface*, std::uint32_t, Reader&, Writer&)>
result_t DispatchWithConnection(ServerConnection& connection, IObject* object, std::uint32_t operation, Reader& in,
                                Writer& outs) {
    return Stub(connection, static_cast<Interface*>(object), operation, in, outs);
}

}  // namespace detail

// The row of an interface whose stub needs nothing of the connection.
template <class Interface, class Proxy, result_t (*Stub)(Interface*, std::uint32_t, Reader&, Writer&)>
constexpr RemoteInterface Row(bool (*mayCallBack)(std::uint32_t) = nullptr) {
    static_assert(std::is_base_of_v<Interface, Proxy>, "the proxy must implement the interface");
    return RemoteInterface{iid_of<Interface>, &detail::MakeProxy<Interface, Proxy>,
                           &detail::Dispatch<Interface, Stub>, mayCallBack};
}

// The row of an interface whose stub works with the connection itself (callbacks, subscriptions).
template <class Interface, class Proxy,
          result_t (*Stub)(ServerConnection&, Interface*, std::uint32_t, Reader&, Writer&)>
constexpr RemoteInterface ConnectionRow(bool (*mayCallBack)(std::uint32_t) = nullptr) {
    static_assert(std::is_base_of_v<Interface, Proxy>, "the proxy must implement the interface");
    return RemoteInterface{iid_of<Interface>, &detail::MakeProxy<Interface, Proxy>,
                           &detail::DispatchWithConnection<Interface, Stub>, mayCallBack};
}

}  // namespace oxa::remoting
