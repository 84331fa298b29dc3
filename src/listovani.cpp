#include "listovani.h"

#include <utility>

#include "text.h"

void Listovani::zacni(const Historie* historie) {
  historie_ = historie;
  misto_ = historie != nullptr ? historie->size() : 0;
  upravene_.clear();
}

void Listovani::prejdi(std::size_t misto, Radek* radek) {
  if (misto == misto_ || misto > konec()) return;
  upravene_[misto_] = std::move(*radek);
  misto_ = misto;
  auto upraveny = upravene_.find(misto_);
  if (upraveny != upravene_.end()) {
    *radek = std::move(upraveny->second);
    upravene_.erase(upraveny);
    radek->presun(radek->delka());
  } else {
    *radek = Radek();
    radek->nastav(dekoduj_utf8((*historie_)[misto_]));
  }
}
