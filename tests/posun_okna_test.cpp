#include "posun_okna.h"

#include <gtest/gtest.h>

namespace {

// Where a window of 20 columns (3 for the last row) begins over a row, as
// the cursor moves and the line grows: readline's jumps.
TEST(PosunOkna, TheWindowFollowsTheCursorByJumps) {
  struct Pripad {
    const char* co;
    PolohaKurzoru poloha;  // column, width, under the cursor, before it
    std::size_t okno;
    std::size_t posun;
    bool nove_okno;
    std::size_t novy_posun;
  };
  const Pripad pripady[] = {
      {"a row that fits shows from its start", {5, 10, 1, 1}, 20, 7, false, 0},
      {"typed past the right edge: two thirds across",
       {20, 20, 1, 1},
       20,
       0,
       false,
       8},
      {"within the window it stays", {25, 30, 1, 1}, 20, 8, false, 8},
      {"the right edge's sign takes a column",
       {27, 40, 1, 1},
       20,
       8,
       false,
       15},
      {"back at the left edge, to the start where it shows the cursor",
       {9, 40, 1, 1},
       20,
       8,
       false,
       0},
      {"back at the left edge, by a third", {31, 60, 1, 1}, 20, 30, false, 25},
      {"the sign never hides a wide step before the cursor",
       {32, 60, 1, 2},
       20,
       30,
       false,
       26},
      {"just resized: as much as the window holds",
       {55, 60, 1, 1},
       20,
       50,
       true,
       41},
      {"not resized, it stays", {55, 60, 1, 1}, 20, 50, false, 50},
      {"too narrow for signs: the cursor's character whole",
       {5, 10, 2, 1},
       3,
       0,
       false,
       4},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(
        posun_okna(pripad.poloha, pripad.okno, pripad.posun, pripad.nove_okno),
        pripad.novy_posun)
        << pripad.co;
}

}  // namespace
