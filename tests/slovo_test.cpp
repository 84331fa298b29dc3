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

}  // namespace
