#include "text.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view nahradni_znak = "\xEF\xBF\xBD";

// The length of the well-formed sequence at the start of `text`, or 0 if it
// begins with an ill-formed one; then `*chybne` is the length of the maximal
// subpart to replace.
std::size_t delka_znaku(std::string_view text, std::size_t* chybne) {
  auto bajt = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  unsigned char prvni = bajt(0);
  if (prvni < 0x80) return 1;
  std::size_t delka = 0;
  unsigned char od = 0x80, po = 0xBF;  // allowed range of the second byte
  if (prvni >= 0xC2 && prvni <= 0xDF) {
    delka = 2;
  } else if (prvni >= 0xE0 && prvni <= 0xEF) {
    delka = 3;
    if (prvni == 0xE0) od = 0xA0;
    if (prvni == 0xED) po = 0x9F;
  } else if (prvni >= 0xF0 && prvni <= 0xF4) {
    delka = 4;
    if (prvni == 0xF0) od = 0x90;
    if (prvni == 0xF4) po = 0x8F;
  }
  std::size_t i = 1;
  if (delka > 0 && i < text.size() && bajt(i) >= od && bajt(i) <= po) {
    ++i;
    while (i < delka && i < text.size() && bajt(i) >= 0x80 && bajt(i) <= 0xBF)
      ++i;
    if (i == delka) return delka;
  }
  *chybne = i;
  return 0;
}

// Most text is ASCII with some two-byte letters (Czech, most of Europe). Such
// runs are checked eight bytes at a time, each word read with its first byte
// lowest whatever the machine's byte order; anything else goes byte by byte.
constexpr std::uint64_t horni_bity = 0x8080808080808080;

std::uint64_t slovo(const char* p) {
  auto b = [p](int i) {
    return std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  };
  return b(0) | b(1) | b(2) | b(3) | b(4) | b(5) | b(6) | b(7);
}

// The sum of the eight bytes of `soucty`, each a count of at most 255.
std::size_t secti_bajty(std::uint64_t soucty) {
  constexpr std::uint64_t sude = 0x00FF00FF00FF00FF;
  std::uint64_t dvojice = (soucty & sude) + (soucty >> 8 & sude);
  return static_cast<std::size_t>((dvojice * 0x0001000100010001) >> 48);
}

// The length of the longest start of `text`, taken in whole words, that is
// well-formed UTF-8 of ASCII and two-byte sequences only and ends at the end
// of a character; `*pokracovacich` grows by its continuation bytes.
std::size_t rychly_usek(std::string_view text, std::size_t* pokracovacich) {
  const char* p = text.data();
  const std::size_t slov = text.size() / 8;
  std::uint64_t prenos = 0;  // 0x80 when the word before ended in a lead byte
  std::size_t i = 0;
  bool chyba = false;
  while (i < slov && !chyba) {
    // Counted per byte in one word, which holds up to 255 words' worth.
    std::uint64_t soucty = 0;
    const std::size_t konec = std::min(slov, i + 255);
    for (; i < konec; ++i) {
      std::uint64_t w = slovo(p + 8 * i);
      std::uint64_t vysoke = w & horni_bity;
      if ((vysoke | prenos) == 0) continue;
      std::uint64_t uvodni = vysoke & (w << 1);     // 11xxxxxx
      std::uint64_t pokracovaci = vysoke ^ uvodni;  // 10xxxxxx
      // A lead byte must be 110xxxxx and not C0 or C1, which would be
      // overlong: one of its bits 1 to 4 is set.
      std::uint64_t nenulove =
          ((w & 0x1E1E1E1E1E1E1E1E) + 0x7F7F7F7F7F7F7F7F) & horni_bity;
      // Each continuation byte follows a lead byte, and only then.
      if ((uvodni & ((w << 2) | ~nenulove)) != 0 ||
          ((uvodni << 8) | prenos) != pokracovaci) {
        chyba = true;
        break;
      }
      prenos = uvodni >> 56;
      soucty += pokracovaci >> 7;
    }
    *pokracovacich += secti_bajty(soucty);
  }
  // A lead byte at the end waits for the rest of its character.
  return 8 * i - (prenos != 0 ? 1 : 0);
}

}  // namespace

std::size_t oprav_utf8(std::string& text) {
  std::size_t pokracovacich = 0;
  std::size_t chybne = 0;
  // Well-formed text, the usual case, is only read.
  std::size_t i = 0;
  for (;;) {
    // A short answer, or the end of a long one, is not worth a word's work.
    if (text.size() - i >= 8)
      i += rychly_usek(std::string_view(text).substr(i), &pokracovacich);
    if (text.size() - i < 8) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    }
    if (i == text.size()) return text.size() - pokracovacich;
    std::size_t delka = delka_znaku(std::string_view(text).substr(i), &chybne);
    if (delka == 0) break;
    pokracovacich += delka - 1;
    i += delka;
  }

  std::string opraveny(text, 0, i);
  while (i < text.size()) {
    std::string_view zbytek = std::string_view(text).substr(i);
    std::size_t usek = rychly_usek(zbytek, &pokracovacich);
    if (usek > 0) {
      opraveny.append(zbytek.substr(0, usek));
      i += usek;
      continue;
    }
    std::size_t delka = delka_znaku(zbytek, &chybne);
    if (delka > 0) {
      opraveny.append(zbytek.substr(0, delka));
      pokracovacich += delka - 1;
      i += delka;
    } else {
      opraveny.append(nahradni_znak);
      pokracovacich += nahradni_znak.size() - 1;
      i += chybne;
    }
  }
  text = std::move(opraveny);
  return text.size() - pokracovacich;
}

namespace {

void pripoj_utf8(std::uint32_t kod, std::string& text) {
  if (kod < 0x80) {
    text += static_cast<char>(kod);
  } else if (kod < 0x800) {
    text += static_cast<char>(0xC0 | kod >> 6);
    text += static_cast<char>(0x80 | (kod & 0x3F));
  } else if (kod < 0x10000) {
    text += static_cast<char>(0xE0 | kod >> 12);
    text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (kod & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | kod >> 18);
    text += static_cast<char>(0x80 | (kod >> 12 & 0x3F));
    text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    text += static_cast<char>(0x80 | (kod & 0x3F));
  }
}

}  // namespace

std::string z_utf16(std::string_view bajty, Poradi poradi) {
  auto jednotka = [&](std::size_t i) -> std::uint32_t {
    auto prvni = static_cast<unsigned char>(bajty[i]);
    auto druhy = static_cast<unsigned char>(bajty[i + 1]);
    return poradi == Poradi::od_nizsiho ? druhy << 8 | prvni
                                        : prvni << 8 | druhy;
  };
  std::string text;
  text.reserve(bajty.size() / 2 * 3 + 3);
  std::size_t i = 0;
  for (; i + 1 < bajty.size(); i += 2) {
    std::uint32_t kod = jednotka(i);
    if (kod >= 0xD800 && kod <= 0xDBFF && i + 3 < bajty.size()) {
      std::uint32_t dalsi = jednotka(i + 2);
      if (dalsi >= 0xDC00 && dalsi <= 0xDFFF) {
        pripoj_utf8(0x10000 + ((kod - 0xD800) << 10) + (dalsi - 0xDC00), text);
        i += 2;
        continue;
      }
    }
    if (kod >= 0xD800 && kod <= 0xDFFF) kod = 0xFFFD;
    pripoj_utf8(kod, text);
  }
  if (i < bajty.size()) text.append(nahradni_znak);
  return text;
}

std::size_t pocet_znaku(std::string_view text) {
  // Every byte but a continuation byte (10xxxxxx) begins a code point.
  std::size_t pokracovacich = 0;
  const std::size_t slov = text.size() / 8;
  for (std::size_t i = 0; i < slov;) {
    std::uint64_t soucty = 0;
    for (const std::size_t konec = std::min(slov, i + 255); i < konec; ++i) {
      std::uint64_t w = slovo(text.data() + 8 * i);
      soucty += (w & ~(w << 1) & horni_bity) >> 7;
    }
    pokracovacich += secti_bajty(soucty);
  }
  for (std::size_t i = slov * 8; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++pokracovacich;
  }
  return text.size() - pokracovacich;
}
