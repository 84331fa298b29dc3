#ifndef POSTAVY_FUZZ_KONTROLY_H_
#define POSTAVY_FUZZ_KONTROLY_H_

// What the fuzz targets check of text, written apart from the program's own
// code, so that the two check each other.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

inline void over(bool splneno, const char* co) {
  if (splneno) return;
  std::fprintf(stderr, "broken promise: %s\n", co);
  std::abort();
}

// Code points in `text`, or -1 if it is not well-formed UTF-8.
inline long znaku_utf8(std::string_view text) {
  long pocet = 0;
  for (std::size_t i = 0; i < text.size(); ++pocet) {
    auto b = static_cast<unsigned char>(text[i]);
    int delka = b < 0x80       ? 1
                : b >> 5 == 6  ? 2
                : b >> 4 == 14 ? 3
                : b >> 3 == 30 ? 4
                               : 0;
    if (delka == 0 || i + delka > text.size()) return -1;
    std::uint32_t kod = delka == 1 ? b : b & (0x7F >> delka);
    for (int j = 1; j < delka; ++j) {
      auto c = static_cast<unsigned char>(text[i + j]);
      if (c >> 6 != 2) return -1;
      kod = kod << 6 | (c & 0x3F);
    }
    const std::uint32_t nejmensi[] = {0, 0, 0x80, 0x800, 0x10000};
    if (kod < nejmensi[delka] || kod > 0x10FFFF ||
        (kod >= 0xD800 && kod <= 0xDFFF))
      return -1;
    i += delka;
  }
  return pocet;
}

// Whether well-formed UTF-8 `text` holds a control character other than
// those in `dovolene`: C0, DEL or C1 (U+0080 to U+009F, as C2 80 to C2 9F).
inline bool ma_ridici(std::string_view text, std::string_view dovolene) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    if ((b < 0x20 || b == 0x7F) && dovolene.find(text[i]) == std::string::npos)
      return true;
    if (b == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

// `text` with every maximal ill-formed subsequence, and every control but
// tab (C0, DEL and C1), replaced by U+FFFD: a byte at a time, by the table
// of well-formed byte sequences in the Unicode standard.
inline std::string opraveno_po_bajtech(std::string_view text) {
  const std::string nahrada = "\xEF\xBF\xBD";
  std::string vysledek;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      const bool ridici = (b < 0x20 && b != '\t') || b == 0x7F;
      vysledek += ridici ? nahrada : std::string(1, text[i]);
      ++i;
      continue;
    }
    std::size_t delka = 0;
    unsigned char od = 0x80;
    unsigned char po = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      delka = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      delka = 3;
      if (b == 0xE0) od = 0xA0;
      if (b == 0xED) po = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      delka = 4;
      if (b == 0xF0) od = 0x90;
      if (b == 0xF4) po = 0x8F;
    }
    if (delka == 0) {
      vysledek += nahrada;
      ++i;
      continue;
    }
    std::size_t dobrych = 1;
    while (dobrych < delka && i + dobrych < text.size()) {
      auto c = static_cast<unsigned char>(text[i + dobrych]);
      const bool v_rozsahu =
          dobrych == 1 ? c >= od && c <= po : c >= 0x80 && c <= 0xBF;
      if (!v_rozsahu) break;
      ++dobrych;
    }
    const bool c1 = b == 0xC2 && dobrych == 2 &&
                    static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (dobrych < delka || c1) {
      vysledek += nahrada;
    } else {
      vysledek.append(text.substr(i, delka));
    }
    i += dobrych;
  }
  return vysledek;
}

#endif  // POSTAVY_FUZZ_KONTROLY_H_
