#include "slovo.h"

#include "rozsahy.h"

namespace {

#include "slova_tabulka.inc"

}  // namespace

bool je_pismeno_nebo_cislice(char32_t kod) {
  if (kod < 0x80)
    return (kod >= '0' && kod <= '9') || (kod >= 'a' && kod <= 'z') ||
           (kod >= 'A' && kod <= 'Z');
  return v_tabulce(slovni, kod);
}

bool je_znacka(char32_t kod) { return kod >= 0x300 && v_tabulce(znacky, kod); }
