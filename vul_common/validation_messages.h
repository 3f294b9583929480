// Problems found in a change list, as localisable messages for the user.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "oxa/vector.h"
#include "platform/include/localization/tr_message.h"

namespace vul {

struct ValidationMessage {
    // Message id of the localisation library.
    std::int32_t code = 0;
    // The message's arguments in order; texts only.
    oxa::types::vector_t<TrMessage> arguments;
};

class ValidationMessages : public oxa::types::vector_t<ValidationMessage> {
public:
    // A value longer than the limit: arguments setting name, limit.
    static constexpr std::int32_t kValueTooLong = 583;
    // A value that cannot be converted: arguments value text, setting name.
    static constexpr std::int32_t kParseError = 242;
    // Any other failure: argument its text.
    static constexpr std::int32_t kError = 23;

    // Adds a message with text arguments.
    void Add(std::int32_t code, std::initializer_list<std::string> arguments);
    void AddParseError(const std::string& value, const std::string& name);
    // A null text counts as empty.
    void AddError(const char* text);
};

}  // namespace vul
