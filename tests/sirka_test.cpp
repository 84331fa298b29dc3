#include "sirka.h"

#include <gtest/gtest.h>

namespace {

TEST(Sirka, ColumnsOfCharacters) {
  struct Pripad {
    char32_t kod;
    int sirka;
  };
  const Pripad pripady[] = {
      {U'a', 1},
      {U'\u00E1', 1},      // á
      {U'\u00A7', 1},      // §
      {U'\u03B1', 1},      // Greek alpha
      {U'\u0416', 1},      // Cyrillic Zhe
      {U'\u20AC', 1},      // €
      {U'\u2013', 1},      // en dash
      {U'\u0E01', 1},      // Thai ko kai
      {U'\u0915', 1},      // Devanagari ka
      {U'\u02FF', 1},      // the last before the marks
      {U'\u0300', 0},      // combining grave, the first mark
      {U'\u0301', 0},      // combining acute
      {U'\u200D', 0},      // zero-width joiner
      {U'\u2066', 0},      // left-to-right isolate
      {U'\U000E0067', 0},  // tag letter g, of a flag
      {U'\u00AD', 1},      // soft hyphen, drawn
      {U'\u0600', 1},      // Arabic number sign, drawn
      {U'\uD7B0', 0},      // Hangul jamo extended-B
      {U'\u4DC0', 2},      // hexagram for the creative
      {U'\u1160', 0},      // Hangul medial vowel filler
      {U'\u3000', 2},      // ideographic space
      {U'\u4E00', 2},      // 一
      {U'\u4E2D', 2},      // 中
      {U'\uFF21', 2},      // fullwidth A
      {U'\U0001F600', 2},  // 😀
      {U'\u2B50', 2},      // ⭐
      {U'\u2705', 2},      // ✅
      {U'\u274C', 2},      // ❌
      {U'\U00020000', 2},  // CJK extension B
      // Unassigned between wide blocks: one column, as terminals draw them.
      {U'\U0001AFFF', 1},
      {U'\U0001B153', 1},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(sirka_znaku(pripad.kod), pripad.sirka)
        << "U+" << std::hex << static_cast<unsigned>(pripad.kod);
}

}  // namespace
