#ifndef POSTAVY_RADEK_H_
#define POSTAVY_RADEK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The line being edited, as code points with a cursor. Typing, deleting and
// moving by a few characters cost time in proportion to the characters
// touched, wherever the cursor is, so a paste of any size stays linear.
// Every change can be undone, last first.
class Radek {
 public:
  std::size_t delka() const { return pred_.size() + za_.size(); }
  std::size_t kurzor() const { return pred_.size(); }
  char32_t operator[](std::size_t i) const {
    return i < pred_.size() ? pred_[i]
                            : za_[za_.size() - 1 - (i - pred_.size())];
  }
  // The columns before the cursor and after it.
  std::size_t sirka_pred() const { return sirka_pred_; }
  std::size_t sirka_za() const { return sirka_za_; }

  void presun(std::size_t kam);
  // Inserts `znak` at the cursor and moves past it. Insertions typed one
  // after another are undone in groups, a paste (`vkladano`) as one.
  void vloz(char32_t znak, bool vkladano = false);
  // Replaces the characters from `od` to `po` with `text`; the cursor ends
  // after it. Returns what was removed.
  std::u32string nahrad(std::size_t od, std::size_t po,
                        std::u32string_view text);
  // The whole line becomes `text`, with the cursor at its end; nothing to
  // undo is left.
  void nastav(std::u32string_view text);
  std::u32string text() const;
  std::u32string text_pred() const { return pred_; }

  // Takes back the last change; false if there was none.
  bool vrat();

 private:
  // What made a change: typing and pasting grow their last change.
  enum class Druh { psani, vlozeni, jina };
  struct Zmena {
    std::size_t od;
    std::size_t vlozeno;      // characters put in at `od`
    std::u32string odebrano;  // what they replaced
    std::size_t kurzor;       // where the cursor was before
    Druh druh;
  };

  std::u32string pred_;  // before the cursor
  std::u32string za_;    // after it, last character first
  std::size_t sirka_pred_ = 0;
  std::size_t sirka_za_ = 0;
  std::vector<Zmena> zmeny_;
};

#endif  // POSTAVY_RADEK_H_
