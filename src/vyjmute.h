#ifndef POSTAVY_VYJMUTE_H_
#define POSTAVY_VYJMUTE_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What the kill keys took from the line, which Ctrl+Y puts back: a ring of
// the last ten kills, as readline's. Kills one right after another gather
// into one entry: what went after the cursor is added at the entry's end,
// what went before it at its start. A kill of nothing leaves the entry, and
// goes on gathering.
class Vyjmute {
 public:
  // A kill took `text`, from before the cursor or after it.
  void pridej(std::u32string text, bool pred_kurzorem);
  // A key is done: unless it killed, the next kill begins a new entry.
  void po_klavese() { sbira_ = std::exchange(vyjmuto_, false); }
  // A new answer begins: nothing gathers into the entry.
  void prerus() { sbira_ = vyjmuto_ = false; }

  // What Ctrl+Y puts back: the newest kill, or the one Alt+Y came to.
  const std::u32string& text() const;
  // Alt+Y: the kill before that one, and after the oldest the newest again.
  const std::u32string& starsi();

 private:
  static constexpr std::size_t nejvic = 10;

  std::vector<std::u32string> kruh_;  // oldest first
  std::size_t misto_ = 0;             // of what Ctrl+Y puts back
  bool sbira_ = false;    // the last key killed: the next kill joins it
  bool vyjmuto_ = false;  // the key being done killed
};

#endif  // POSTAVY_VYJMUTE_H_
