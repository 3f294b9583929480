/*
 * Appends messages whose arguments are wrapped as texts in the order given; the error helpers only
 * choose the code and go through Add.
 */
#include "vul_common/validation_messages.h"

namespace vul {

void ValidationMessages::Add(std::int32_t code, std::initializer_list<std::string> arguments) {
    ValidationMessage message;
    message.code = code;
    for (const std::string& argument : arguments)
        message.arguments.push_back(TrMessage::FromText(argument.c_str()));
    push_back(std::move(message));
}

void ValidationMessages::AddParseError(const std::string& value, const std::string& name) {
    Add(kParseError, {value, name});
}

void ValidationMessages::AddError(const char* text) {
    // A std::string must not be constructed from a null pointer.
    Add(kError, {text ? std::string(text) : std::string()});
}

}  // namespace vul
