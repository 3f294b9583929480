// The localization library: message texts by id in the current interface language, the rendering
// of the translatable messages that the protection service sends, and the current language.
#pragma once

#include <cstdint>
#include <string>

#include "oxa/vector.h"
#include "platform/include/localization/message_ids.h"
#include "platform/include/localization/tr_message.h"

#define VUL_LOCALIZATION_API __attribute__((visibility("default")))

namespace vul {

namespace TranslationInnards {
// The UTF-8 text of message id in the current interface language (English when the language has
// no text of its own). count selects a plural form; every caller passes 0. An id that the
// catalogue does not hold gives "Unknown message (id N)".
VUL_LOCALIZATION_API std::string Tr(Msg id, std::uint32_t count);
}  // namespace TranslationInnards

// Deepest nesting of a message list that tr renders; deeper argument lists are shown as "...".
constexpr unsigned kMaxTrMessageDepth = 16;

// Renders every message of the list, one per line (joined by "\n", no final line end). A message
// with a composite is the catalogue text of its number with the composite's list, each element
// rendered the same way, filling the placeholders %1%, %2%, ... in order; when the catalogue does
// not know the number, the message's own text stands instead if it has one. A message with text
// only is that text; an empty message renders as nothing.
VUL_LOCALIZATION_API std::string tr(const oxa::types::vector_t<TrMessage>& messages);

// The current interface language: "ru" when the messages locale (LC_ALL, LC_MESSAGES or LANG
// when the process locale is "C") names Russian, otherwise "en".
VUL_LOCALIZATION_API std::string GetLanguage();

}  // namespace vul
