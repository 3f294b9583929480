// What the client decodes from the service: the hello, the outs of every proxy operation and the
// callback frames, run through the same code as a live connection. Whatever decodes must encode
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/remoting/app_info_codec.h"
#include "platform/remoting/codec.h"
#include "platform/remoting/event_storer_codec.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/interface_stubs.h"

namespace {

using namespace oxa::remoting;

class NullReceiver final : public CountedObject<vul::IRemoteEventsReceiver> {
public:
    result_t OnMessageReceive(const vul::Event&) override { return oxa::sOk; }
    result_t GetReceiverName(oxa::types::string16_t& name) const override {
        name = oxa::types::string16_t(u"fuzz");
        return oxa::sOk;
    }
};

void CheckEventRoundTrip(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    vul::Event event;
    if (!in.Event(event)) return;
    Writer out;
    if (!out.Event(event)) std::abort();
    const std::size_t used = size - in.left();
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
    switch (which % 10) {
    case 0: {  // the service's hello
        std::uint32_t magic, version;
        std::int32_t accepted;
        (void)(in.U32(magic) && in.U32(version) && in.I32(accepted) && in.AtEnd());
        break;
    }
    case 1: {  // GetCurrentUserRole outs
        std::uint32_t role;
        (void)(in.U32(role) && in.AtEnd());
        break;
    }
    case 2: {  // Subscribe outs
        bool hasText = false;
        oxa::types::string16_t text;
        (void)(in.Bool(hasText) && (!hasText || in.String16(text)) && in.AtEnd());
        break;
    }
    case 3:
    case 4: {  // a callback frame for a receiver that exists, or one that does not
        NullReceiver* receiver = which % 10 == 3 ? new NullReceiver : nullptr;
        Writer outs;
        DispatchReceiverCall(receiver, (which & 0x80) ? 3 : 4, in, outs);
        if (receiver) receiver->Release();
        break;
    }
    case 5: {  // GetAppInfo outs (and arguments): the whole record, which must encode back the same
        vul::AppInfo info;
        if (ReadAppInfo(in, info)) {
            Writer out;
            if (!WriteAppInfo(out, info)) std::abort();
            const std::size_t used = size - in.left();
            if (out.Bytes().size() != used) std::abort();
            for (std::size_t i = 0; i < used; ++i)
                if (out.Bytes()[i] != data[i]) std::abort();
        }
        break;
    }
    case 6: {  // GetPolicy outs
        vul::VulPolicy policy;
        (void)(in.Policy(policy) && in.AtEnd());
        break;
    }
    case 7: {  // GetAppSettings outs
        vul::settings::AppSettings settings;
        (void)(in.AppSettings(settings) && in.AtEnd());
        break;
    }
    case 8: {  // SetAppSettings outs: the service's messages, which must encode back the same
        oxa::types::vector_t<vul::TrMessage> messages;
        if (in.TrMessages(messages)) {
            Writer out;
            if (!out.TrMessages(messages)) std::abort();
            const std::size_t used = size - in.left();
            if (out.Bytes().size() != used) std::abort();
            for (std::size_t i = 0; i < used; ++i)
                if (out.Bytes()[i] != data[i]) std::abort();
        }
        break;
    }
    case 9: {  // the event storage's Query outs: a refusal's text and the events, which must encode back the same
        std::optional<oxa::types::string16_t> errorText;
        oxa::types::vector_t<vul::Event> events;
        if (ReadEventQueryReply(in, errorText, events)) {
            Writer out;
            if (!WriteEventQueryReply(out, errorText, events)) std::abort();
            const std::size_t used = size - in.left();
            if (out.Bytes().size() != used) std::abort();
            for (std::size_t i = 0; i < used; ++i)
                if (out.Bytes()[i] != data[i]) std::abort();
        }
        break;
    }
    default:
        CheckEventRoundTrip(data, size);
        break;
    }
    return 0;
}
