#ifndef POSTAVY_OBRAZ_H_
#define POSTAVY_OBRAZ_H_

#include <cstddef>
#include <string>
#include <string_view>

// What the editor's row of the terminal shows, and the bytes that make it
// show something else: only what changed is written, so that a screen reader
// speaks what was typed, not the whole line again.
class Obraz {
 public:
  // What the row shows is not known (a new row, or a screen cleared or
  // resized): the next change writes it whole.
  void zneplatni() { platny_ = false; }

  // Makes the row show `snimek`, code points that each take the columns of
  // sirka_v_radku() from the row's first column, with the cursor at column
  // `kurzor`; appends to `*vystup` what does it.
  void ukaz(std::u32string_view snimek, std::size_t kurzor,
            std::string* vystup);

 private:
  std::u32string snimek_;
  std::size_t kurzor_ = 0;
  bool platny_ = false;
};

#endif  // POSTAVY_OBRAZ_H_
