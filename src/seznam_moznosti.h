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
// the window, it asks first, as readline does, and lists them a screenful
// at a time; the row is the question's and the pager's until they are done.
class SeznamMoznosti {
 public:
  // Writes to `*vystup`, which outlives it.
  explicit SeznamMoznosti(VystupTerminalu* vystup) : vystup_(vystup) {}

  // Lists `moznosti` below the row, or asks whether to.
  void ukaz(const std::vector<std::string>& moznosti, Okno okno);

  // Whether the question or the pager waits for a key.
  bool pta_se() const { return stav_ != Stav::nic; }

  // What a key did while they waited.
  enum class Vysledek {
    bere,     // the key was theirs, and they wait on
    skoncil,  // they are done, and the key with them
  };
  // Takes a key: one answers the question, `a`, `y` or Space yes, `n`,
  // Escape or Ctrl+G no; the pager then goes on a screenful at Space, a
  // row at Enter, and ends at `q`. Other keys are not theirs and do
  // nothing.
  Vysledek vezmi(const Klavesa& klavesa);

  // Draws the question's rows, or the pager's, again in `okno`.
  void prekresli(Okno okno);

  // Forgets a question that waits, as a new answer begins.
  void zrus() {
    stav_ = Stav::nic;
    radky_.clear();
  }

 private:
  enum class Stav { nic, otazka, strankovani };

  std::string otazka();
  std::string vyzva_strankovani() const;
  void vypis(std::size_t radku);

  VystupTerminalu* vystup_;
  Stav stav_ = Stav::nic;
  std::vector<std::string> radky_;  // the rows of the listing
  std::size_t dalsi_ = 0;           // the first row not yet listed
  std::size_t pocet_ = 0;           // the names
  Okno okno_;
  std::size_t radku_otazky_ = 1;  // the rows the question was laid on
};

#endif  // POSTAVY_SEZNAM_MOZNOSTI_H_
