#pragma once
// Numbers under an operator's comma-decimal locale: the C library's LC_NUMERIC is switched to
// de_DE (or fr_FR) for the object's life, when the machine has one, and put back after. The
// GUI suites also run under such a locale as a whole (tools/test.sh), where Qt sets it.
#include <clocale>
#include <string>

namespace VelSysTesting {

class CommaDecimalLocale {
public:
  CommaDecimalLocale() : mSaved(std::setlocale(LC_NUMERIC, nullptr))
  {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
      if (std::setlocale(LC_NUMERIC, name))
        break;
  }
  ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, mSaved.c_str()); }
  CommaDecimalLocale(const CommaDecimalLocale&) = delete;
  CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

  // Whether the C library now writes a decimal comma.
  static bool Active() { return *std::localeconv()->decimal_point == ','; }

private:
  std::string mSaved;
};

} // namespace VelSysTesting
