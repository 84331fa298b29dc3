#include "vyjmute.h"

void Vyjmute::pridej(std::u32string text, bool pred_kurzorem) {
  vyjmuto_ = true;
  if (text.empty()) return;
  if (!sbira_) {
    text_ = std::move(text);
  } else if (pred_kurzorem) {
    text_.insert(0, text);
  } else {
    text_ += text;
  }
}
