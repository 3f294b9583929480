#include "remote_actions/argument_validators.h"

#include <cctype>
#include <locale>

#include "platform/include/localization/localization.h"
#include "platform/include/localization/message_ids.h"
#include "remote_actions/command_exceptions.h"
#include "vul_utils/event_text_writer.h"
#include "vul_utils/translated_message.h"

namespace vul::remote_actions {

namespace {

constexpr std::size_t kMaxTaskIdDigits = 19;

std::string Tr(Msg id) { return TranslationInnards::Tr(id, 0); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const std::locale locale;
  const auto& ctype = std::use_facet<std::ctype<char>>(locale);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ctype.toupper(a[i]) != ctype.toupper(b[i])) return false;
  return true;
}

}  // namespace

const UserRoleTableType& UserRoleTable() {
  static const UserRoleTableType table = {{1, "admin"}, {2, "user"}, {4, "audit"}};
  return table;
}

void ValidateIdentifier(const std::string& identifier) {
  bool valid = !identifier.empty() && !IsDigit(identifier[0]);
  for (std::size_t i = 0; valid && i < identifier.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(identifier[i]);
    valid = c == '_' || std::isalnum(c) != 0;
  }
  if (!valid) throw InvalidSyntaxException(Tr(msg::kInvalidIdentifier));
}

void ValidateTaskIdentifier(const char* identifier) {
  if (!identifier || !IsDigit(identifier[0])) return;
  std::size_t position = 1;
  for (; position <= kMaxTaskIdDigits && identifier[position] != '\0'; ++position)
    if (!IsDigit(identifier[position])) throw InvalidTaskIdentifierException(Tr(msg::kTaskIdNotNumeric));
  if (position > kMaxTaskIdDigits) throw InvalidTaskIdentifierException(Tr(msg::kTaskIdTooLong));
  if (identifier[0] == '0') throw InvalidTaskIdentifierException(Tr(msg::kTaskIdLeadingZero));
}

bool StartsWithNonZeroDigit(const oxa::types::string16_t& text) {
  return text.size() != 0 && text.data()[0] >= u'1' && text.data()[0] <= u'9';
}

std::int32_t ParseUserRole(const std::string& name) {
  for (const auto& entry : UserRoleTable())
    if (EqualIgnoringCase(name, entry.second)) return entry.first;
  throw InvalidSyntaxException(vul::trFormat(msg::kInvalidUserRole, 0, name));
}

std::ofstream OpenOutputFile(const char* path) {
  try {
    std::ofstream file;
    file.exceptions(std::ios::failbit | std::ios::badbit);
    if (!path) throw std::ios_base::failure("no path");
    file.open(path, std::ios::out | std::ios::trunc);
    return file;
  } catch (...) {
    throw InvalidPathException(vul::trFormat(msg::kCannotOpenOutputFile, 0, path));
  }
}

}  // namespace vul::remote_actions

namespace vul {
std::ostream& operator<<(std::ostream& out, const vul::Event& event) {
  vul::tools::WriteEvent(event, vul::tools::EventTextLines, out);
  return out;
}
}  // namespace vul
