// The width table against the C library's wcwidth in a UTF-8 locale, which
// xterm and tmux follow; only the test takes a locale, never the program.
#include <clocale>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "sirka.h"

namespace {

TEST(Sirka, EveryCodePointAsWcwidthHasIt) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr)
    GTEST_SKIP() << "no C.UTF-8 locale here";
  int rozdilu = 0;
  for (char32_t kod = 0x20; kod <= 0x10FFFF; ++kod) {
    const int sirka = ::wcwidth(static_cast<wchar_t>(kod));
    if (sirka < 0) continue;  // a control, a surrogate, or unassigned
    if (sirka_znaku(kod) != sirka && ++rozdilu <= 20)
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(kod) << ": "
                    << sirka_znaku(kod) << " columns, wcwidth " << sirka;
  }
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(rozdilu, 0);
}

}  // namespace
