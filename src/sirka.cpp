#include "sirka.h"

#include "rozsahy.h"

namespace {

#include "sirka_tabulka.inc"

}  // namespace

int sirka_znaku(char32_t kod) {
  if (kod < 0x300) return 1;
  if (v_tabulce(nulove, kod)) return 0;
  if (v_tabulce(siroke, kod)) return 2;
  return 1;
}

int sirka_v_radku(char32_t kod) { return kod == '\t' ? 1 : sirka_znaku(kod); }

std::size_t sirka_textu(std::u32string_view text) {
  std::size_t sirka = 0;
  for (char32_t kod : text)
    sirka += static_cast<std::size_t>(sirka_v_radku(kod));
  return sirka;
}
