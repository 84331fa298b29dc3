#include "text.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define POSTAVY_SSE2
#endif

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
// runs are checked many bytes at a time: sixteen or thirty-two with SSE2,
// else eight, each word read with its first byte lowest whatever the
// machine's byte order; anything else goes byte by byte.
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
std::size_t usek_po_slovech(std::string_view text, std::size_t* pokracovacich) {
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
      // C0 controls and DEL, and tab with them, are left to the slow path.
      std::uint64_t spodni = w & ~horni_bity;
      std::uint64_t ridici =
          ~vysoke &
          (~(spodni + 0x6060606060606060) | (spodni + 0x0101010101010101)) &
          horni_bity;
      if ((vysoke | prenos | ridici) == 0) continue;
      std::uint64_t uvodni = vysoke & (w << 1);     // 11xxxxxx
      std::uint64_t pokracovaci = vysoke ^ uvodni;  // 10xxxxxx
      // A lead byte must be 110xxxxx and not C0 or C1, which would be
      // overlong: one of its bits 1 to 4 is set. C2, which begins the C1
      // controls, is left to the slow path too: its bits 2 to 4 and 0 clear.
      std::uint64_t nenulove =
          ((w & 0x1E1E1E1E1E1E1E1E) + 0x7F7F7F7F7F7F7F7F) & horni_bity;
      std::uint64_t c2 =
          ~((w & 0x1D1D1D1D1D1D1D1D) + 0x7F7F7F7F7F7F7F7F) & horni_bity;
      // Each continuation byte follows a lead byte, and only then.
      if (ridici != 0 || (uvodni & ((w << 2) | ~nenulove | c2)) != 0 ||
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

#ifdef POSTAVY_SSE2
// The same check with the SSE2 instructions that every x86-64 processor has,
// thirty-two bytes at a time; each mask holds a bit per byte.
struct Masky {
  std::uint32_t vysoke;  // bit 7: not ASCII
  std::uint32_t bit6;    // with bit 7: a lead byte, without: continuation
  std::uint32_t bit5;    // a lead byte of three or four bytes
  std::uint32_t pod_c3;  // a continuation byte, or C0, C1 or C2
};

Masky masky(__m128i v) {
  const __m128i c3 = _mm_set1_epi8(static_cast<char>(0xC3));
  const __m128i v2 = _mm_add_epi8(v, v);
  auto maska = [](__m128i x) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(x));
  };
  return {maska(v), maska(v2), maska(_mm_add_epi8(v2, v2)),
          maska(_mm_cmplt_epi8(v, c3))};
}

// A bit for each byte from 0x20 to 0x7E, printable ASCII: one more than
// such a byte is, as a signed byte, above 0x20, and one more than any other
// is not.
std::uint32_t tisknutelne(__m128i v) {
  const __m128i jedna = _mm_set1_epi8(1);
  const __m128i mezera = _mm_set1_epi8(0x20);
  return static_cast<std::uint32_t>(
      _mm_movemask_epi8(_mm_cmpgt_epi8(_mm_add_epi8(v, jedna), mezera)));
}

// 0xFF in each byte of `v` that is a continuation byte.
__m128i pokracovaci_bajty(__m128i v) {
  const __m128i c0 = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i b80 = _mm_set1_epi8(static_cast<char>(0x80));
  return _mm_cmpeq_epi8(_mm_and_si128(v, c0), b80);
}

std::size_t usek_po_blocich(std::string_view text, std::size_t* pokracovacich) {
  const __m128i nula = _mm_setzero_si128();
  const std::size_t bloku = text.size() / 32;
  std::uint32_t prenos = 0;  // 1 when the block before ended in a lead byte
  std::size_t i = 0;
  bool chyba = false;
  while (i < bloku && !chyba) {
    // Counted per byte in one register, two a block, 127 blocks at most.
    __m128i soucty = nula;
    for (const std::size_t konec = std::min(bloku, i + 127); i < konec; ++i) {
      const char* p = text.data() + 32 * i;
      const __m128i prvni =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i druha =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
      const std::uint32_t netisknutelne =
          ~(tisknutelne(prvni) | tisknutelne(druha) << 16);
      if ((netisknutelne | prenos) == 0) continue;
      const std::uint32_t vysoke =
          static_cast<std::uint32_t>(_mm_movemask_epi8(prvni)) |
          static_cast<std::uint32_t>(_mm_movemask_epi8(druha)) << 16;
      // C0 controls, tab among them, and DEL are left to the slow path.
      const std::uint32_t ridici = netisknutelne & ~vysoke;
      const Masky a = masky(prvni);
      const Masky b = masky(druha);
      const std::uint32_t bit6 = a.bit6 | b.bit6 << 16;
      const std::uint32_t uvodni = vysoke & bit6;
      const std::uint32_t pokracovaci = vysoke & ~bit6;
      // C2, which begins the C1 controls, is left to the slow path too.
      if (ridici != 0 ||
          (uvodni & (a.bit5 | b.bit5 << 16 | a.pod_c3 | b.pod_c3 << 16)) != 0 ||
          (uvodni << 1 | prenos) != pokracovaci) {
        chyba = true;
        break;
      }
      prenos = uvodni >> 31;
      soucty = _mm_sub_epi8(soucty, pokracovaci_bajty(prvni));
      soucty = _mm_sub_epi8(soucty, pokracovaci_bajty(druha));
    }
    const __m128i soucet = _mm_sad_epu8(soucty, nula);
    *pokracovacich +=
        static_cast<std::size_t>(_mm_cvtsi128_si32(soucet)) +
        static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(soucet, 8)));
  }
  return 32 * i - prenos;
}
#endif

std::size_t rychly_usek(std::string_view text, std::size_t* pokracovacich) {
  std::size_t hotovo = 0;
#ifdef POSTAVY_SSE2
  hotovo = usek_po_blocich(text, pokracovacich);
#endif
  return hotovo + usek_po_slovech(text.substr(hotovo), pokracovacich);
}

// Whether the well-formed character of `delka` bytes at the start of `text`
// is a control that no answer may hold: C0 but tab, DEL, or C1.
bool ridici_znak(std::string_view text, std::size_t delka) {
  auto b = static_cast<unsigned char>(text[0]);
  if (delka == 1) return (b < 0x20 && b != '\t') || b == 0x7F;
  return delka == 2 && b == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0;
}

// The length of the longest start of `text` that needs no repair;
// `*pokracovacich` grows by its continuation bytes.
std::size_t cisty_zacatek(std::string_view text, std::size_t* pokracovacich) {
  std::size_t chybne = 0;
  std::size_t i = 0;
  for (;;) {
    // A short answer, or the end of a long one, is not worth a word's work.
    if (text.size() - i >= 8) i += rychly_usek(text.substr(i), pokracovacich);
    if (text.size() - i < 8) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20 &&
             static_cast<unsigned char>(text[i]) < 0x7F)
        ++i;
    }
    if (i == text.size()) return i;
    std::string_view zbytek = text.substr(i);
    std::size_t delka = delka_znaku(zbytek, &chybne);
    if (delka == 0 || ridici_znak(zbytek, delka)) return i;
    *pokracovacich += delka - 1;
    i += delka;
  }
}

}  // namespace

bool potrebuje_opravu(std::string_view text) {
  std::size_t pokracovacich = 0;
  return cisty_zacatek(text, &pokracovacich) < text.size();
}

std::size_t oprav_text(std::string& text) {
  std::size_t pokracovacich = 0;
  std::size_t chybne = 0;
  // Clean text, the usual case, is only read.
  std::size_t i = cisty_zacatek(text, &pokracovacich);
  if (i == text.size()) return text.size() - pokracovacich;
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
    if (delka > 0 && !ridici_znak(zbytek, delka)) {
      opraveny.append(zbytek.substr(0, delka));
      pokracovacich += delka - 1;
      i += delka;
    } else {
      opraveny.append(nahradni_znak);
      pokracovacich += nahradni_znak.size() - 1;
      i += delka > 0 ? delka : chybne;
    }
  }
  text = std::move(opraveny);
  return text.size() - pokracovacich;
}

void pripoj_utf8(char32_t kod, std::string* text) {
  if (kod < 0x80) {
    *text += static_cast<char>(kod);
  } else if (kod < 0x800) {
    *text += static_cast<char>(0xC0 | kod >> 6);
    *text += static_cast<char>(0x80 | (kod & 0x3F));
  } else if (kod < 0x10000) {
    *text += static_cast<char>(0xE0 | kod >> 12);
    *text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (kod & 0x3F));
  } else {
    *text += static_cast<char>(0xF0 | kod >> 18);
    *text += static_cast<char>(0x80 | (kod >> 12 & 0x3F));
    *text += static_cast<char>(0x80 | (kod >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (kod & 0x3F));
  }
}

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
        pripoj_utf8(0x10000 + ((kod - 0xD800) << 10) + (dalsi - 0xDC00), &text);
        i += 2;
        continue;
      }
    }
    if (kod >= 0xD800 && kod <= 0xDFFF) kod = 0xFFFD;
    pripoj_utf8(kod, &text);
  }
  if (i < bajty.size()) text.append(nahradni_znak);
  return text;
}

std::u32string dekoduj_utf8(std::string_view text) {
  std::u32string znaky;
  for (std::size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    std::size_t delka = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t kod = delka == 1 ? b : b & (0x7F >> delka);
    for (std::size_t j = 1; j < delka && i + j < text.size(); ++j)
      kod = kod << 6 | (static_cast<unsigned char>(text[i + j]) & 0x3F);
    znaky += kod;
    i += delka;
  }
  return znaky;
}

std::string zakoduj_utf8(std::u32string_view znaky) {
  std::string text;
  for (char32_t znak : znaky) pripoj_utf8(znak, &text);
  return text;
}

std::size_t pocet_znaku(std::string_view text) {
#ifdef POSTAVY_SSE2
  // Every byte but a continuation byte (10xxxxxx) begins a code point.
  std::size_t pokracovacich = 0;
  const __m128i nula = _mm_setzero_si128();
  const std::size_t bloku = text.size() / 16;
  for (std::size_t i = 0; i < bloku;) {
    __m128i soucty = nula;
    for (const std::size_t konec = std::min(bloku, i + 255); i < konec; ++i) {
      const __m128i v = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(text.data() + 16 * i));
      soucty = _mm_sub_epi8(soucty, pokracovaci_bajty(v));
    }
    const __m128i soucet = _mm_sad_epu8(soucty, nula);
    pokracovacich +=
        static_cast<std::size_t>(_mm_cvtsi128_si32(soucet)) +
        static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(soucet, 8)));
  }
  const std::size_t od = bloku * 16;
  return od - pokracovacich + pocet_znaku_po_slovech(text.substr(od));
#else
  return pocet_znaku_po_slovech(text);
#endif
}

std::size_t pocet_znaku_po_slovech(std::string_view text) {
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

std::string s_cr_lf(std::string_view text, bool* po_cr) {
  std::string prevedeny;
  prevedeny.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n' && !*po_cr) prevedeny += '\r';
    prevedeny += c;
    *po_cr = c == '\r';
  }
  return prevedeny;
}
