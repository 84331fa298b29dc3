#include "radek.h"

#include <utility>

#include "sirka.h"

namespace {

// Undo takes back typing in groups of this many characters, as readline does.
constexpr std::size_t skupina_psani = 20;

// Moves the character nearest the cursor from one side of it to the other,
// with its width.
void prenes(std::u32string* odkud, std::size_t* sirka_odkud,
            std::u32string* kam, std::size_t* sirka_kam) {
  const char32_t znak = odkud->back();
  odkud->pop_back();
  kam->push_back(znak);
  const auto sirka = static_cast<std::size_t>(sirka_v_radku(znak));
  *sirka_odkud -= sirka;
  *sirka_kam += sirka;
}

}  // namespace

void Radek::presun(std::size_t kam) {
  if (kam > delka()) kam = delka();
  while (pred_.size() > kam) prenes(&pred_, &sirka_pred_, &za_, &sirka_za_);
  while (pred_.size() < kam) prenes(&za_, &sirka_za_, &pred_, &sirka_pred_);
}

void Radek::vloz(char32_t znak, bool vkladano) {
  const Druh druh = vkladano ? Druh::vlozeni : Druh::psani;
  if (!zmeny_.empty()) {
    Zmena& posledni = zmeny_.back();
    // A mark or joiner is undone with the character it follows.
    const bool pripojeny = sirka_v_radku(znak) == 0 && posledni.vlozeno > 0;
    const bool do_skupiny =
        posledni.druh == druh && (vkladano || posledni.vlozeno < skupina_psani);
    if (posledni.od + posledni.vlozeno == kurzor() &&
        (pripojeny || do_skupiny)) {
      ++posledni.vlozeno;
      pred_.push_back(znak);
      sirka_pred_ += static_cast<std::size_t>(sirka_v_radku(znak));
      return;
    }
  }
  zmeny_.push_back({kurzor(), 1, {}, kurzor(), druh});
  pred_.push_back(znak);
  sirka_pred_ += static_cast<std::size_t>(sirka_v_radku(znak));
}

std::u32string Radek::nahrad(std::size_t od, std::size_t po,
                             std::u32string_view text) {
  const std::size_t puvodni_kurzor = kurzor();
  presun(po);
  std::u32string odebrano = pred_.substr(od);
  pred_.resize(od);
  sirka_pred_ -= sirka_textu(odebrano);
  pred_ += text;
  sirka_pred_ += sirka_textu(text);
  zmeny_.push_back({od, text.size(), odebrano, puvodni_kurzor, Druh::jina});
  return odebrano;
}

void Radek::nastav(std::u32string_view text) {
  pred_ = text;
  za_.clear();
  sirka_pred_ = sirka_textu(pred_);
  sirka_za_ = 0;
  zmeny_.clear();
}

std::u32string Radek::text() const {
  std::u32string cely = pred_;
  cely.append(za_.rbegin(), za_.rend());
  return cely;
}

bool Radek::vrat() {
  if (zmeny_.empty()) return false;
  Zmena zmena = std::move(zmeny_.back());
  zmeny_.pop_back();
  presun(zmena.od + zmena.vlozeno);
  sirka_pred_ -= sirka_textu(std::u32string_view(pred_).substr(zmena.od));
  pred_.resize(zmena.od);
  pred_ += zmena.odebrano;
  sirka_pred_ += sirka_textu(zmena.odebrano);
  presun(zmena.kurzor);
  return true;
}
