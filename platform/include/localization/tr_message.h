// A translatable message as the protection service sends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul {

// Two optional parts, each stored as its value followed by a one-byte presence flag: a text, and a
// composite of a message number with a nested list of messages (the message's arguments). The
// lists nest to any depth; copy, move and destruction follow the nesting.
struct TrMessage {
  struct Composite {
    // Written out (not a member initializer) so that std::optional<Composite> can be used inside
    // TrMessage itself: clang cannot use a nested class's member initializers before the enclosing
    // class is complete.
    Composite() noexcept : id(0) {}
    std::uint32_t id;
    oxa::types::vector_t<TrMessage> arguments;
  };

  std::optional<oxa::types::string8_t> text;
  std::optional<Composite> composite;

  TrMessage() = default;
  TrMessage(const TrMessage&) = default;
  TrMessage(TrMessage&&) = default;
  TrMessage& operator=(const TrMessage&) = default;
  TrMessage& operator=(TrMessage&&) = default;
  // The nested list goes first, then the text.
  ~TrMessage() {
    composite.reset();
    text.reset();
  }

  // A message made of a text only (how arguments travel).
  static TrMessage FromText(const char* value) {
    TrMessage m;
    m.text.emplace(value);
    return m;
  }
  // A catalogue message with its arguments.
  static TrMessage FromId(std::uint32_t id, oxa::types::vector_t<TrMessage> arguments = {}) {
    TrMessage m;
    m.composite.emplace();
    m.composite->id = id;
    m.composite->arguments = std::move(arguments);
    return m;
  }
};

}  // namespace vul

namespace vul {
static_assert(sizeof(oxa::types::string8_t) == 48 && sizeof(oxa::types::vector_t<TrMessage>) == 32,
              "framework strings are 48 bytes, vectors 32");
static_assert(sizeof(std::optional<oxa::types::string8_t>) == 56, "the text's presence flag is byte 48");
static_assert(sizeof(TrMessage::Composite) == 40 && offsetof(TrMessage::Composite, arguments) == 8,
              "the composite: number, then the list at byte 64 of the message");
static_assert(offsetof(TrMessage, text) == 0 && offsetof(TrMessage, composite) == 56 && sizeof(TrMessage) == 104,
              "TrMessage layout; the composite's presence flag is byte 96");
}  // namespace vul
