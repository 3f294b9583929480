// Sets the C locale (LC_ALL) for the life of a test scope and restores the previous one.
#pragma once

#include <clocale>
#include <string>

namespace oxa {
namespace testing {

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    m_previous = previous ? previous : "C";
    m_ok = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // False when the locale is not installed (the scope then runs in the previous locale).
  bool ok() const { return m_ok; }

 private:
  std::string m_previous;
  bool m_ok = false;
};

}  // namespace testing
}  // namespace oxa
