#ifndef POSTAVY_HLEDANI_H_
#define POSTAVY_HLEDANI_H_

#include <cstddef>
#include <string>

#include "listovani.h"

// The incremental search through a question's answers, as readline's Ctrl+R
// and Ctrl+S: each character typed narrows what is sought, from the answer
// found so far on; again in either direction, the next one that holds it.
class Hledani {
 public:
  // Begins at the answer at `misto` (the history's size for the line
  // begun) with the cursor at `pozice`, going back (`smer` -1) or forth (1).
  void zacni(const Historie* historie, std::size_t misto, std::size_t pozice,
             int smer);

  // One character more is sought.
  void pridej(char32_t znak);
  // The next answer that holds what is sought, in direction `smer`; the
  // one found, where the direction turns.
  void dalsi(int smer);
  // The last character sought is taken back; the answer found stays.
  void uber();

  // The answer found, or where the search began while nothing was, and
  // where in it the text sought begins.
  std::size_t misto() const { return misto_; }
  std::size_t pozice() const { return pozice_; }
  // The search's prompt, which says what is sought and whether it failed.
  std::u32string vyzva() const;

 private:
  // Looks for what is sought from `pozice` in the answer at `misto` on,
  // itself where `vcetne`; false where nothing holds it.
  bool najdi(bool vcetne);

  const Historie* historie_ = nullptr;
  std::u32string hledane_;
  std::size_t misto_ = 0;
  std::size_t pozice_ = 0;
  int smer_ = -1;
  bool selhalo_ = false;
};

#endif  // POSTAVY_HLEDANI_H_
