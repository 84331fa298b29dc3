#ifndef POSTAVY_SEZNAM_MOZNOSTI_H_
#define POSTAVY_SEZNAM_MOZNOSTI_H_

#include <string>
#include <vector>

#include "klavesy.h"
#include "okno.h"
#include "vystup_terminalu.h"

// The names that fit a file name, listed below its row at the second Tab:
// in columns down the rows, as ls lays them out, or, where a name is wider
// than the window, one a row, whole and wrapped. Where they would not fit
// the window, it asks first, as readline does, and the row is the
// question's until it is answered.
class SeznamMoznosti {
 public:
  // Writes to `*vystup`, which outlives it.
  explicit SeznamMoznosti(VystupTerminalu* vystup) : vystup_(vystup) {}

  // Lists `moznosti` below the row, or asks whether to.
  void ukaz(std::vector<std::string> moznosti, Okno okno);

  // Whether the question waits for its answer.
  bool pta_se() const { return !k_vypsani_.empty(); }

  // What a key did while the question waited.
  enum class Vysledek {
    bere,     // the key is part of the answer
    skoncil,  // the question is over, and the key with it
    odmitl,   // the question is over, and the key is to act
  };
  // Takes a key to the question: "ano" and Enter lists the names, any other
  // answer or key does not. In a window too narrow for them, the letters
  // are taken unseen.
  Vysledek vezmi(const Klavesa& klavesa);

  // Draws the question's row again, with what was typed to it, in `okno`.
  void prekresli(Okno okno);

  // Forgets a question that waits, as a new answer begins.
  void zrus() { k_vypsani_.clear(); }

 private:
  std::string otazka();

  VystupTerminalu* vystup_;
  std::vector<std::string> k_vypsani_;
  std::string odpoved_;
  Okno okno_;
  std::size_t radku_otazky_ = 1;       // the rows the question was laid on
  std::size_t mista_pro_odpoved_ = 0;  // the columns its answer has
};

#endif  // POSTAVY_SEZNAM_MOZNOSTI_H_
