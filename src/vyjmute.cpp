#include "vyjmute.h"

void Vyjmute::pridej(std::u32string text, bool pred_kurzorem) {
  vyjmuto_ = true;
  if (text.empty()) return;
  if (!sbira_ || kruh_.empty()) {
    if (kruh_.size() == nejvic) kruh_.erase(kruh_.begin());
    kruh_.push_back(std::move(text));
  } else if (pred_kurzorem) {
    kruh_.back().insert(0, text);
  } else {
    kruh_.back() += text;
  }
  misto_ = kruh_.size() - 1;
}

const std::u32string& Vyjmute::text() const {
  static const std::u32string nic;
  return kruh_.empty() ? nic : kruh_[misto_];
}

const std::u32string& Vyjmute::starsi() {
  if (!kruh_.empty()) misto_ = misto_ > 0 ? misto_ - 1 : kruh_.size() - 1;
  return text();
}
