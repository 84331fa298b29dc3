#ifndef POSTAVY_LISTOVANI_H_
#define POSTAVY_LISTOVANI_H_

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "radek.h"

// The answers given to one question in this run, oldest first.
using Historie = std::vector<std::string>;

// Up and Down, and to either end, through the history while a question is
// asked. A line left
// is kept as it was edited, with its changes to undo, until the question
// is answered; the history itself changes only then.
class Listovani {
 public:
  // A question begins, its line at the history's end.
  void zacni(const Historie* historie);

  // Keeps `*radek` for the place it was at and puts there, with the cursor
  // at its end, the line of another place: one older or newer, the oldest,
  // or the newest (the line begun). Where there is none, nothing changes.
  void starsi(Radek* radek) {
    if (misto_ > 0) prejdi(misto_ - 1, radek);
  }
  void novejsi(Radek* radek) { prejdi(misto_ + 1, radek); }
  void nejstarsi(Radek* radek) { prejdi(0, radek); }
  void nejnovejsi(Radek* radek) { prejdi(konec(), radek); }
  // The same, to the line at `misto`, one of the history's or its size.
  void prejdi(std::size_t misto, Radek* radek);

  // The place whose line is being edited.
  std::size_t misto() const { return misto_; }

 private:
  std::size_t konec() const {
    return historie_ != nullptr ? historie_->size() : 0;
  }

  const Historie* historie_ = nullptr;
  std::size_t misto_ = 0;
  // Lines left, by their place; the line begun before Up is at the end.
  std::map<std::size_t, Radek> upravene_;
};

#endif  // POSTAVY_LISTOVANI_H_
