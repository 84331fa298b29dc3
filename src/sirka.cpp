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
