#include "slovo.h"

#include <array>

#include "rozsahy.h"

namespace {

#include "slova_tabulka.inc"

// Where a capital and its small letter lie side by side, the capital at
// an even code point (`suda`) or an odd one, from `od` to `po`.
struct Dvojice {
  char32_t od;
  char32_t po;
  bool suda;
};
constexpr std::array<Dvojice, 14> dvojice{{
    {0x0100, 0x012F, true},
    {0x0132, 0x0137, true},
    {0x0139, 0x0148, false},
    {0x014A, 0x0177, true},
    {0x0179, 0x017E, false},
    {0x01CD, 0x01DC, false},
    {0x01DE, 0x01EF, true},
    {0x01F8, 0x021F, true},
    {0x0460, 0x0481, true},
    {0x048A, 0x04BF, true},
    {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true},
    {0x1E00, 0x1E95, true},
    {0x1EA0, 0x1EFF, true},
}};

// Where the capitals lie `posun` below their small letters, from `od` to `po`
// among the capitals, but for `krome`.
struct Blok {
  char32_t od;
  char32_t po;
  char32_t posun;
  char32_t krome;
};
constexpr std::array<Blok, 5> bloky{{
    {'A', 'Z', 0x20, 0},
    {0x00C0, 0x00DE, 0x20, 0x00D7},  // but the multiplication sign
    {0x0391, 0x03A9, 0x20, 0x03A2},  // Greek, but the final sigma's place
    {0x0410, 0x042F, 0x20, 0},       // Cyrillic
    {0x0400, 0x040F, 0x50, 0},
}};

const Dvojice* v_dvojicich(char32_t kod) {
  for (const Dvojice& d : dvojice)
    if (kod >= d.od && kod <= d.po) return &d;
  return nullptr;
}

}  // namespace

char32_t na_velke(char32_t kod) {
  for (const Blok& blok : bloky)
    if (kod >= blok.od + blok.posun && kod <= blok.po + blok.posun &&
        kod != blok.krome + blok.posun)
      return kod - blok.posun;
  if (kod == 0x00FF) return 0x0178;  // ÿ
  if (kod == 0x03C2) return 0x03A3;  // final sigma
  const Dvojice* d = v_dvojicich(kod);
  if (d != nullptr && (kod % 2 == 0) != d->suda) return kod - 1;
  return kod;
}

char32_t na_male(char32_t kod) {
  for (const Blok& blok : bloky)
    if (kod >= blok.od && kod <= blok.po && kod != blok.krome)
      return kod + blok.posun;
  if (kod == 0x0178) return 0x00FF;
  const Dvojice* d = v_dvojicich(kod);
  if (d != nullptr && (kod % 2 == 0) == d->suda) return kod + 1;
  return kod;
}

bool je_pismeno_nebo_cislice(char32_t kod) {
  if (kod < 0x80)
    return (kod >= '0' && kod <= '9') || (kod >= 'a' && kod <= 'z') ||
           (kod >= 'A' && kod <= 'Z');
  return v_tabulce(slovni, kod);
}

bool je_znacka(char32_t kod) { return kod >= 0x300 && v_tabulce(znacky, kod); }
