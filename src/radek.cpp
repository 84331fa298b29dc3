#include "radek.h"

#include <utility>

#include "sirka.h"

namespace {

// Undo takes back typing in groups of this many characters, as readline does.
constexpr std::size_t skupina_psani = 20;

}  // namespace

void Radek::Strana::pridej(char32_t znak) {
  const int sirka_znaku = sirka_v_radku(znak);
  viditelne.push_back(sirka_znaku > 0     ? znaky.size()
                      : viditelne.empty() ? zadny
                                          : viditelne.back());
  znaky.push_back(znak);
  sirka += static_cast<std::size_t>(sirka_znaku);
}

void Radek::Strana::pridej(std::u32string_view text) {
  for (char32_t znak : text) pridej(znak);
}

char32_t Radek::Strana::odeber() {
  const char32_t znak = znaky.back();
  znaky.pop_back();
  viditelne.pop_back();
  sirka -= static_cast<std::size_t>(sirka_v_radku(znak));
  return znak;
}

void Radek::Strana::zkrat(std::size_t delka) {
  while (znaky.size() > delka) odeber();
}

std::size_t Radek::viditelny_pred(std::size_t i) const {
  for (; i > kurzor(); --i)
    if (sirka_v_radku((*this)[i - 1]) > 0) return i - 1;
  return i == 0 ? zadny : pred_.viditelne[i - 1];
}

std::size_t Radek::viditelny_od(std::size_t i) const {
  for (; i < kurzor(); ++i)
    if (sirka_v_radku(pred_.znaky[i]) > 0) return i;
  const std::size_t za = i - kurzor();
  if (za >= za_.znaky.size()) return delka();
  const std::size_t nalezeny = za_.viditelne[za_.znaky.size() - 1 - za];
  return nalezeny == zadny ? delka()
                           : kurzor() + za_.znaky.size() - 1 - nalezeny;
}

void Radek::presun(std::size_t kam) {
  if (kam > delka()) kam = delka();
  while (kurzor() > kam) za_.pridej(pred_.odeber());
  while (kurzor() < kam) pred_.pridej(za_.odeber());
}

void Radek::vloz(char32_t znak, bool vkladano) {
  const Druh druh = vkladano ? Druh::vlozeni : Druh::psani;
  const bool novy = std::exchange(uzavreno_, false);
  if (!zmeny_.empty() && !novy) {
    Zmena& posledni = zmeny_.back();
    // A mark or joiner stays with the letter it follows past a group's end.
    const bool do_skupiny = posledni.druh == druh &&
                            (vkladano || posledni.vlozeno < skupina_psani ||
                             sirka_v_radku(znak) == 0);
    if (posledni.od + posledni.vlozeno == kurzor() && do_skupiny) {
      ++posledni.vlozeno;
      pred_.pridej(znak);
      return;
    }
  }
  zmeny_.push_back({kurzor(), 1, {}, kurzor(), druh});
  pred_.pridej(znak);
}

std::u32string Radek::nahrad(std::size_t od, std::size_t po,
                             std::u32string_view text) {
  const std::size_t puvodni_kurzor = kurzor();
  presun(po);
  std::u32string odebrano = pred_.znaky.substr(od);
  pred_.zkrat(od);
  pred_.pridej(text);
  zmeny_.push_back({od, text.size(), odebrano, puvodni_kurzor, Druh::jina});
  return odebrano;
}

void Radek::nastav(std::u32string_view text) {
  pred_ = {};
  za_ = {};
  pred_.pridej(text);
  zmeny_.clear();
  uzavreno_ = false;
}

std::u32string Radek::text() const {
  std::u32string cely = pred_.znaky;
  cely.append(za_.znaky.rbegin(), za_.znaky.rend());
  return cely;
}

bool Radek::vrat() {
  if (zmeny_.empty()) return false;
  Zmena zmena = std::move(zmeny_.back());
  zmeny_.pop_back();
  presun(zmena.od + zmena.vlozeno);
  pred_.zkrat(zmena.od);
  pred_.pridej(zmena.odebrano);
  presun(zmena.kurzor);
  return true;
}
