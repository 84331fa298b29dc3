#include "slovo.h"

#include <gtest/gtest.h>

namespace {

// What a word key stops at, letter by letter, in scripts a player may type
// a name in and at the edges of the table's ranges.
TEST(Slovo, LettersDigitsAndMarks) {
  enum Druh { pismeno, znacka, nic };
  struct Pripad {
    char32_t kod;
    Druh druh;
  };
  const Pripad pripady[] = {
      {U'a', pismeno},
      {U'7', pismeno},
      {U'\u00E1', pismeno},  // á
      {U'-', nic},
      {U'\u00A0', nic},          // no-break space
      {U'\u0300', znacka},       // combining grave, the first mark
      {U'\u0301', znacka},       // combining acute
      {U'\u16A0', pismeno},      // ᚠ, Runic fehu
      {U'\u16EA', pismeno},      // Runic x, the last Runic letter
      {U'\u16EB', nic},          // Runic single punctuation
      {U'\U0001EE39', pismeno},  // Arabic mathematical initial dad
      {U'\U0001EE3A', nic},      // unassigned
      {U'\U00011103', pismeno},  // Chakma letter aa
      {U'\U00011126', pismeno},  // Chakma letter haa
      {U'\U00011127', znacka},   // Chakma vowel sign a
      {U'\u1A55', znacka},       // Tai Tham consonant sign medial ra
      {U'\u1A5E', znacka},       // Tai Tham consonant sign sa
      {U'\U000119E3', pismeno},  // Nandinagari headstroke
      {U'\U000119E4', znacka},   // Nandinagari vowel sign prishthamatra e
      {U'\uFB36', pismeno},      // Hebrew zayin with dagesh
      {U'\uFB37', nic},          // unassigned
      {U'\uFB38', pismeno},      // Hebrew tet with dagesh
  };
  for (const Pripad& pripad : pripady) {
    const Druh druh = je_pismeno_nebo_cislice(pripad.kod) ? pismeno
                      : je_znacka(pripad.kod)             ? znacka
                                                          : nic;
    EXPECT_EQ(druh, pripad.druh)
        << "U+" << std::hex << static_cast<unsigned>(pripad.kod);
  }
}

// Each pair both ways, at the edges of the blocks and runs of pairs; what
// has no pair stays itself.
TEST(Slovo, CapitalsAndSmallLetters) {
  struct Pripad {
    char32_t velke;
    char32_t male;
  };
  const Pripad dvojice[] = {
      {U'A', U'a'},           {U'Z', U'z'},           {U'\u00C0', U'\u00E0'},
      {U'\u00DE', U'\u00FE'}, {U'\u0178', U'\u00FF'}, {U'\u0100', U'\u0101'},
      {U'\u010C', U'\u010D'},                          // Č
      {U'\u010E', U'\u010F'},                          // Ď
      {U'\u011A', U'\u011B'},                          // Ě
      {U'\u0139', U'\u013A'}, {U'\u0147', U'\u0148'},  // Ĺ, Ň
      {U'\u0158', U'\u0159'}, {U'\u0160', U'\u0161'},  // Ř, Š
      {U'\u0164', U'\u0165'}, {U'\u016E', U'\u016F'},  // Ť, Ů
      {U'\u0176', U'\u0177'}, {U'\u017D', U'\u017E'},  // Ŷ, Ž
      {U'\u0391', U'\u03B1'}, {U'\u03A9', U'\u03C9'}, {U'\u0400', U'\u0450'},
      {U'\u040F', U'\u045F'}, {U'\u0410', U'\u0430'}, {U'\u042F', U'\u044F'},
      {U'\u1EF8', U'\u1EF9'},
  };
  for (const Pripad& d : dvojice) {
    EXPECT_EQ(na_velke(d.male), d.velke)
        << "U+" << std::hex << unsigned(d.male);
    EXPECT_EQ(na_male(d.velke), d.male)
        << "U+" << std::hex << unsigned(d.velke);
    EXPECT_EQ(na_velke(d.velke), d.velke)
        << "U+" << std::hex << unsigned(d.velke);
    EXPECT_EQ(na_male(d.male), d.male) << "U+" << std::hex << unsigned(d.male);
  }
  EXPECT_EQ(na_velke(U'\u03C2'), U'\u03A3') << "final sigma";
  for (char32_t sam :
       {U'@', U'[', U'`', U'{', U'\u00D7', U'\u00F7', U'\u00DF', U'\u0138',
        U'\u0149', U'\u017F', U'\u03A2', U'1', U'\u4E2D'}) {
    EXPECT_EQ(na_velke(sam), sam) << "U+" << std::hex << unsigned(sam);
    EXPECT_EQ(na_male(sam), sam) << "U+" << std::hex << unsigned(sam);
  }
}

}  // namespace
