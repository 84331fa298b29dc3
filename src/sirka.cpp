#include "sirka.h"

#include <algorithm>
#include <iterator>

namespace {

struct Rozsah {
  char32_t od;
  char32_t po;
};

#include "sirka_tabulka.inc"

template <std::size_t N>
bool v_tabulce(const Rozsah (&tabulka)[N], char32_t kod) {  // NOLINT
  const Rozsah* za = std::upper_bound(
      std::begin(tabulka), std::end(tabulka), kod,
      [](char32_t k, const Rozsah& rozsah) { return k < rozsah.od; });
  return za != std::begin(tabulka) && kod <= std::prev(za)->po;
}

}  // namespace

int sirka_znaku(char32_t kod) {
  if (kod < 0x300) return 1;
  if (v_tabulce(nulove, kod)) return 0;
  if (v_tabulce(siroke, kod)) return 2;
  return 1;
}
