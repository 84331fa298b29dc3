#include "hledani.h"

#include "text.h"

void Hledani::zacni(const Historie* historie, std::size_t misto,
                    std::size_t pozice, int smer) {
  historie_ = historie;
  hledane_.clear();
  misto_ = misto;
  pozice_ = pozice;
  smer_ = smer;
  selhalo_ = false;
}

void Hledani::pridej(char32_t znak) {
  hledane_ += znak;
  selhalo_ = !najdi(true);
}

void Hledani::dalsi(int smer) {
  // A turn of direction begins where the answer found is, as readline's.
  const bool obrat = smer != smer_;
  smer_ = smer;
  if (!hledane_.empty()) selhalo_ = !najdi(obrat);
}

void Hledani::uber() {
  if (hledane_.empty()) return;
  hledane_.pop_back();
  selhalo_ = !najdi(true);
}

bool Hledani::najdi(bool vcetne) {
  if (historie_ == nullptr) return false;
  const std::size_t konec = historie_->size();
  constexpr std::size_t nikde = std::u32string::npos;
  // Within the answer found first, from the cursor on, then answer by
  // answer whole; the line begun, where the search began, is not searched.
  std::size_t misto = misto_;
  std::size_t od = pozice_;
  if (!vcetne) {
    if (smer_ > 0) {
      ++od;
    } else {
      od = od > 0 ? od - 1 : nikde;
    }
  }
  if (misto == konec) {
    if (smer_ > 0 || misto == 0) return false;
    --misto;
    od = nikde;
  } else if (od == nikde) {
    if (misto == 0) return false;
    --misto;
  }
  while (true) {
    const std::u32string odpoved = dekoduj_utf8((*historie_)[misto]);
    const std::size_t nalez =
        smer_ < 0 ? odpoved.rfind(hledane_, od) : odpoved.find(hledane_, od);
    if (nalez != nikde) {
      misto_ = misto;
      pozice_ = nalez;
      return true;
    }
    if (smer_ < 0) {
      if (misto == 0) return false;
      --misto;
      od = nikde;
    } else {
      if (++misto == konec) return false;
      od = 0;
    }
  }
}

std::u32string Hledani::vyzva() const {
  std::u32string vyzva = U"(";
  if (selhalo_) vyzva += U"nenalezeno, ";
  vyzva += smer_ < 0 ? U"hledání zpět)„" : U"hledání vpřed)„";
  return vyzva + hledane_ + U"“: ";
}
