#ifndef POSTAVY_VYJMUTE_H_
#define POSTAVY_VYJMUTE_H_

#include <string>
#include <utility>

// What the kill keys took from the line, which Ctrl+Y puts back. Kills one
// right after another gather into one entry, as readline's do: what went
// after the cursor is added at the entry's end, what went before it at its
// start. A kill of nothing leaves the entry, and goes on gathering.
class Vyjmute {
 public:
  // A kill took `text`, from before the cursor or after it.
  void pridej(std::u32string text, bool pred_kurzorem);
  // A key is done: unless it killed, the next kill begins a new entry.
  void po_klavese() { sbira_ = std::exchange(vyjmuto_, false); }
  // A new answer begins: nothing gathers into the entry.
  void prerus() { sbira_ = vyjmuto_ = false; }

  const std::u32string& text() const { return text_; }

 private:
  std::u32string text_;
  bool sbira_ = false;    // the last key killed: the next kill joins it
  bool vyjmuto_ = false;  // the key being done killed
};

#endif  // POSTAVY_VYJMUTE_H_
