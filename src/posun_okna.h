#ifndef POSTAVY_POSUN_OKNA_H_
#define POSTAVY_POSUN_OKNA_H_

#include <cstddef>

// The narrowest window that shows signs where text is hidden, as readline
// shows "<" and ">": narrower ones would leave too little room.
constexpr std::size_t nejmin_pro_znacky = 4;

// Where the cursor is in a row of the prompt and the line, in columns.
struct PolohaKurzoru {
  std::size_t sloupec;        // the cursor's, from the row's start
  std::size_t celkem;         // the row's width
  std::size_t pod_kurzorem;   // the character's under the cursor (1 at the
                              // end), no wider than the window
  std::size_t pred_kurzorem;  // the step's before the cursor (0 at the start)
};

// The row's first column that a window `okno` columns wide shows, which was
// `posun`: 0 where the row fits; otherwise it stays while the cursor stays
// in sight, and jumps as readline's does where the cursor leaves it: past
// the right edge so that the cursor is two thirds across, back at the left
// edge by a third of the window, to the row's start where that shows the
// character under the cursor. Where the window was just resized
// (`nove_okno`), it first shows as much of the row as it holds.
std::size_t posun_okna(const PolohaKurzoru& poloha, std::size_t okno,
                       std::size_t posun, bool nove_okno);

#endif  // POSTAVY_POSUN_OKNA_H_
