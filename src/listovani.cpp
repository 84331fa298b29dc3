#include "listovani.h"

#include <utility>

#include "text.h"

void Listovani::zacni(const Historie* historie) {
  historie_ = historie;
  misto_ = historie != nullptr ? historie->size() : 0;
  upravene_.clear();
}

bool Listovani::listuj(int smer, Radek* radek) {
  if (historie_ == nullptr) return false;
  if (smer < 0 ? misto_ == 0 : misto_ == historie_->size()) return false;
  upravene_[misto_] = std::move(*radek);
  misto_ = smer < 0 ? misto_ - 1 : misto_ + 1;
  auto upraveny = upravene_.find(misto_);
  if (upraveny != upravene_.end()) {
    *radek = std::move(upraveny->second);
    upravene_.erase(upraveny);
    radek->presun(radek->delka());
  } else {
    *radek = Radek();
    radek->nastav(dekoduj_utf8((*historie_)[misto_]));
  }
  return true;
}
