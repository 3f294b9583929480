// Message lookup, the rendering of message lists and the current interface language.
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include <boost/format.hpp>

#include "platform/include/localization/localization.h"
#include "platform/localization/catalogue.h"

namespace vul {
namespace {

enum class Language { English, Russian };

// The language part of a locale name such as "ru_RU.UTF-8" or "ru@latin".
std::string LanguageOf(const char* locale) {
  std::string name = locale ? locale : "";
  return name.substr(0, name.find_first_of("_.@"));
}

Language CurrentLanguage() {
  std::string language = LanguageOf(std::setlocale(LC_MESSAGES, nullptr));
  if (language.empty() || language == "C" || language == "POSIX") {
    // The process locale was never set: the environment says what the user asked for.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value && *value) {
        language = LanguageOf(value);
        break;
      }
    }
  }
  return language == "ru" ? Language::Russian : Language::English;
}

const char* TextOf(const localization::CatalogueEntry& entry, Language language) {
  if (language == Language::Russian && entry.russian && *entry.russian) return entry.russian;
  return entry.english;
}

std::string UnknownMessage(Msg id) { return "Unknown message (id " + std::to_string(id) + ")"; }

// Fills the placeholders of a catalogue text; surplus or missing arguments are not an error (a
// missing one leaves its placeholder empty). A text that is not a valid format stands as it is.
std::string FormatText(const char* text, const std::vector<std::string>& arguments) {
  try {
    boost::format format(text);
    format.exceptions(boost::io::all_error_bits & ~(boost::io::too_many_args_bit | boost::io::too_few_args_bit));
    for (const std::string& argument : arguments) format % argument;
    return format.str();
  } catch (const boost::io::format_error&) {
    return text;
  }
}

std::string Render(const TrMessage& message, unsigned depth, Language language) {
  if (depth > kMaxTrMessageDepth) return "...";
  if (message.composite) {
    const localization::CatalogueEntry* entry = localization::FindMessage(message.composite->id);
    if (!entry && message.text) return std::string(message.text->data(), message.text->size());
    if (!entry) return UnknownMessage(message.composite->id);
    std::vector<std::string> arguments;
    for (const TrMessage& argument : message.composite->arguments)
      arguments.push_back(Render(argument, depth + 1, language));
    return FormatText(TextOf(*entry, language), arguments);
  }
  if (message.text) return std::string(message.text->data(), message.text->size());
  return std::string();
}

}  // namespace

namespace TranslationInnards {

std::string Tr(Msg id, std::uint32_t /*count: every message has one form*/) {
  const localization::CatalogueEntry* entry = localization::FindMessage(id);
  return entry ? TextOf(*entry, CurrentLanguage()) : UnknownMessage(id);
}

}  // namespace TranslationInnards

std::string tr(const oxa::types::vector_t<TrMessage>& messages) {
  const Language language = CurrentLanguage();
  std::string result;
  bool first = true;
  for (const TrMessage& message : messages) {
    if (!first) result += '\n';
    first = false;
    result += Render(message, 1, language);
  }
  return result;
}

std::string GetLanguage() { return CurrentLanguage() == Language::Russian ? "ru" : "en"; }

}  // namespace vul
