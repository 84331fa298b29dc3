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
  static constexpr std::size_t zadny = static_cast<std::size_t>(-1);

  std::size_t delka() const { return pred_.znaky.size() + za_.znaky.size(); }
  std::size_t kurzor() const { return pred_.znaky.size(); }
  char32_t operator[](std::size_t i) const {
    return i < kurzor() ? pred_.znaky[i]
                        : za_.znaky[za_.znaky.size() - 1 - (i - kurzor())];
  }
  // The columns before the cursor and after it.
  std::size_t sirka_pred() const { return pred_.sirka; }
  std::size_t sirka_za() const { return za_.sirka; }

  // The last character before `i` that takes a column (`zadny` if none),
  // and the first at or after `i` (delka() if none): at once on the
  // cursor's side of `i`, through the characters of no width between on
  // the other.
  std::size_t viditelny_pred(std::size_t i) const;
  std::size_t viditelny_od(std::size_t i) const;

  void presun(std::size_t kam);
  // Inserts `znak` at the cursor and moves past it. Insertions typed one
  // after another are undone in groups, a paste (`vkladano`) as one; a
  // character of no width goes with the group it came in.
  void vloz(char32_t znak, bool vkladano = false);
  // What is inserted next begins a change of its own: a paste begins.
  void uzavri_zmenu() { uzavreno_ = true; }
  // Replaces the characters from `od` to `po` with `text`; the cursor ends
  // after it. Returns what was removed.
  std::u32string nahrad(std::size_t od, std::size_t po,
                        std::u32string_view text);
  // The whole line becomes `text`, with the cursor at its end; nothing to
  // undo is left.
  void nastav(std::u32string_view text);
  std::u32string text() const;
  std::u32string text_pred() const { return pred_.znaky; }

  // Takes back the last change; false if there was none.
  bool vrat();

 private:
  // One side of the cursor, its nearest character last, with its width and,
  // for each character, the last at or below it that takes a column.
  struct Strana {
    std::u32string znaky;
    std::vector<std::size_t> viditelne;
    std::size_t sirka = 0;

    void pridej(char32_t znak);
    void pridej(std::u32string_view text);
    char32_t odeber();
    void zkrat(std::size_t delka);
  };

  // What made a change: typing and pasting grow their last change.
  enum class Druh { psani, vlozeni, jina };
  struct Zmena {
    std::size_t od;
    std::size_t vlozeno;      // characters put in at `od`
    std::u32string odebrano;  // what they replaced
    std::size_t kurzor;       // where the cursor was before
    Druh druh;
  };

  Strana pred_;  // before the cursor
  Strana za_;    // after it, last character first
  std::vector<Zmena> zmeny_;
  bool uzavreno_ = false;  // the last change takes no more insertions
};

#endif  // POSTAVY_RADEK_H_
