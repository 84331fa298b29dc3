#include "radek_konzole.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Druh = PrikazKonzole::Druh;

// The moves that `bajty` make at a console counting cells as `bunky` does:
// "<n" left, ">n" right, one a move, a space between.
std::string pohyby(const std::string& bajty, BunkyKonzole bunky) {
  RadekKonzole radek(bunky);
  std::string popis;
  for (const PrikazKonzole& prikaz : prikazy_konzole(bajty)) {
    const PrikazKonzole bunkami = radek.preloz(prikaz);
    if (bunkami.druh != Druh::vlevo && bunkami.druh != Druh::vpravo) {
      EXPECT_EQ(bunkami, prikaz) << "only moves change";
      continue;
    }
    if (!popis.empty()) popis += ' ';
    popis += bunkami.druh == Druh::vlevo ? '<' : '>';
    popis += std::to_string(bunkami.pocet);
  }
  return popis;
}

TEST(RadekKonzole, MovesByTheCellsTheConsoleKeeps) {
  const BunkyKonzole wine{1, 1, 2, 2};
  const BunkyKonzole sirokym_dve{};
  struct Pripad {
    std::string bajty;
    std::string u_wine;
    std::string sirokym_dve;
  };
  const Pripad pripady[] = {
      // Left over a wide character, and Home from after it.
      {"\r\x1b[K> ab\xE6\xBC\xA2\xE5\xAD\x97"
       "cd\x1b[4D",
       "<3", "<4"},
      {"\r> \xE6\xBC\xA2x\r\x1b[2C\x1b[2C", ">2 >1", ">2 >2"},
      // A mark is a cell of its own where the console gives it one.
      {"\r> a\xCC\x81"
       "b\b\b",
       "<1 <2", "<1 <1"},
      {"\r> S\xCC\x8C\x1b[2D\x1b[C", "<3 >1", "<2 >1"},
      // Beyond the row's text, every column is a cell; a move left stops
      // at the row's start.
      {"\r> a\x1b[3C\x1b[9D", ">3 <6", ">3 <6"},
      // A wide character is passed at its first column; what an erase
      // took counts no more.
      {"\r> ab\xE6\xBC\xA2\b\b\b\x1b[K\x1b[2C", "<0 <1 <1 >2", "<0 <2 <1 >2"},
      // A character beyond U+FFFF, and a new row, which starts afresh.
      {"\r> \xF0\x9F\x98\x80\b\b", "<0 <2", "<0 <2"},
      {"> \xE6\xBC\xA2\r\n\x1b[1C", ">1", ">1"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(pohyby(pripad.bajty, wine), pripad.u_wine)
        << "bytes \"" << pripad.bajty << "\" at Wine's console";
    EXPECT_EQ(pohyby(pripad.bajty, sirokym_dve), pripad.sirokym_dve)
        << "bytes \"" << pripad.bajty << "\" at a console of two cells";
  }
}

}  // namespace
