#ifndef POSTAVY_OBRAZ_H_
#define POSTAVY_OBRAZ_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "radek.h"
#include "vystup_terminalu.h"
#include "zmena_radku.h"

// What the editor's row of the terminal shows: the prompt and the line,
// scrolled sideways within the window when wider than it, and the bytes that
// make it show something else. Only what changed is written, so that a
// screen reader speaks what was typed, not the whole line again.
class Obraz {
 public:
  // Writes to `*vystup`, which outlives it.
  explicit Obraz(VystupTerminalu* vystup) : vystup_(vystup) {}

  // Whether the terminal inserts and deletes cells (CSI n @, CSI n P): a
  // change in the middle of the row is then written as that, and what
  // follows it is not written again; elsewhere it is.
  void nastav_vkladani_znaku(bool ma) { vkladani_znaku_ = ma; }

  // A new row: it shows the line from its start, and is written whole.
  void zacni() {
    posun_ = 0;
    platny_ = false;
  }
  // What the row shows is not known (a screen cleared or redrawn): the next
  // change writes it whole.
  void zneplatni() { platny_ = false; }
  // The window was resized: the row shows as much of the line as it holds.
  void zmen_okno() {
    nove_okno_ = true;
    platny_ = false;
  }

  // Makes the row show the prompt `vyzva`, `sirka_vyzvy` columns wide, and
  // `radek` in `okno` columns, scrolled sideways to keep the cursor and
  // some of what is before it in sight, with a sign at an edge beyond
  // which text is hidden; writes what does it. The time it takes follows
  // the window's width, not the line's length, whatever runs of characters
  // of no width the line holds.
  void ukaz(std::u32string_view vyzva, std::size_t sirka_vyzvy,
            const Radek& radek, std::size_t okno);
  // The answer is given: the row, and the rows below it that the terminal
  // wraps it onto, show the prompt and the whole of `radek`, and the
  // cursor goes to the start of the next row.
  void ukonci(std::u32string_view vyzva, std::size_t sirka_vyzvy,
              const Radek& radek, std::size_t okno);

 private:
  // Makes the row show `snimek`, code points that each take the columns of
  // sirka_v_radku() from the row's first column, with the cursor at column
  // `kurzor`.
  void ukaz_snimek(std::u32string snimek, std::size_t kurzor);

  VystupTerminalu* vystup_;
  std::size_t posun_ = 0;   // the first column of the window, in the row
  bool nove_okno_ = false;  // the window was resized since the row was drawn
  StavRadku ukazano_;       // what the row shows, where platny_
  bool platny_ = false;
  bool vkladani_znaku_ = false;
};

#endif  // POSTAVY_OBRAZ_H_
