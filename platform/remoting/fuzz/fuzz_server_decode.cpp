// What the service decodes from a client: the hello, the locator's question and the arguments of
// every stub, with the same reader calls as the stubs. Whatever decodes must encode back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/remoting/codec.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/event_storer_proxy.h"

namespace {

using namespace oxa::remoting;

void Same(const Writer& out, const std::uint8_t* data, std::size_t used) {
    if (out.Bytes().size() != used) std::abort();
    for (std::size_t i = 0; i < used; ++i)
        if (out.Bytes()[i] != data[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t which = data[0];
    ++data;
    --size;
    Reader in(data, size);
    switch (which % 7) {
    case 0: {  // the client's hello
        std::uint32_t magic, version;
        (void)(in.U32(magic) && in.U32(version) && in.AtEnd());
        break;
    }
    case 1: {  // the locator's question
        std::uint32_t iid;
        (void)(in.U32(iid) && in.AtEnd());
        break;
    }
    case 2: {  // IEventSubscriber::Subscribe
        std::uint32_t handle;
        vul::EventFilter filter;
        if (in.U32(handle) && in.EventFilter(filter)) {
            Writer out;
            out.U32(handle);
            if (!out.EventFilter(filter)) std::abort();
            Same(out, data, size - in.left());
        }
        break;
    }
    case 3: {  // IEventSubscriber::Unsubscribe
        std::uint32_t handle;
        (void)(in.U32(handle) && in.AtEnd());
        break;
    }
    case 4: {  // IAppSettingsHandler::SetAppSettings
        vul::settings::SettingsChangeList changes;
        vul::SetAppSettingsOptions options;
        if (in.ChangeList(changes) && in.SetAppSettingsOptions(options)) {
            Writer out;
            out.ChangeList(changes);
            out.SetAppSettingsOptions(options);
            Same(out, data, size - in.left());
        }
        break;
    }
    case 5: {  // IEventStorer's arguments through its stub, up to the storage (none here)
        Writer outs;
        const result_t result = DispatchEventStorerCall(nullptr, (which & 0x80) ? 3 : 4, in, outs);
        if (result != errBadData && result != oxa::errNotFound) std::abort();
        break;
    }
    default: {  // a variant on its own
        oxa::types::variant_t value;
        if (in.Variant(value)) {
            Writer out;
            if (!out.Variant(value)) std::abort();
            Same(out, data, size - in.left());
        }
        break;
    }
    }
    return 0;
}
