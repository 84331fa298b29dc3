#ifndef POSTAVY_LISTOVANI_H_
#define POSTAVY_LISTOVANI_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "radek.h"

// The answers given to one question in this run, oldest first.
using Historie = std::vector<std::string>;

// Up and Down through the history while a question is asked. A line left
// is kept as it was edited, with its changes to undo, until the question
// is answered; the history itself changes only then.
class Listovani {
 public:
  // A question begins, its line at the history's end.
  void zacni(const Historie* historie);

  // Keeps `*radek` for the place it was at and puts there, with the cursor
  // at its end, the line `smer` places on (-1 older, 1 newer); false where
  // there is none.
  bool listuj(int smer, Radek* radek);

 private:
  const Historie* historie_ = nullptr;
  std::size_t misto_ = 0;
  // Lines left, by their place; the line begun before Up is at the end.
  std::map<std::size_t, Radek> upravene_;
};

#endif  // POSTAVY_LISTOVANI_H_
