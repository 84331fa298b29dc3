#include "radek_konzole.h"

#include <algorithm>

#include "sirka.h"
#include "text.h"

std::size_t BunkyKonzole::bunek(char32_t znak) const {
  const int sirka = sirka_v_radku(znak);
  if (znak >= 0x10000) return sirka == 2 ? mimo_bmp_siroky : mimo_bmp_uzky;
  if (sirka == 0) return bez_sirky;
  return sirka == 2 ? siroky : 1;
}

std::size_t RadekKonzole::bunek_pred(std::size_t sloupec) const {
  std::size_t bunek = 0;
  for (std::size_t i = 0; i < sloupec; ++i) {
    if (i >= sloupce_.size()) {
      bunek += sloupec - i;  // blank cells past what was written
      break;
    }
    for (char32_t znak : sloupce_[i].znaky) bunek += bunky_.bunek(znak);
  }
  return bunek;
}

// As a terminal writes: a wide character takes two columns, and what it
// half covers becomes a space; a mark joins the character before it.
void RadekKonzole::pis(const std::string& text) {
  for (char32_t znak : dekoduj_utf8(text)) {
    const auto sirka = static_cast<std::size_t>(sirka_v_radku(znak));
    if (sirka == 0) {
      std::size_t i = std::min(kurzor_, sloupce_.size());
      while (i > 0 && sloupce_[i - 1].znaky.empty()) --i;
      if (i > 0) sloupce_[i - 1].znaky += znak;
      continue;
    }
    if (sloupce_.size() < kurzor_ + sirka) sloupce_.resize(kurzor_ + sirka);
    // A wide character cut by this one leaves a space in its other half.
    if (sloupce_[kurzor_].znaky.empty() && kurzor_ > 0)
      sloupce_[kurzor_ - 1].znaky.assign(1, U' ');
    const std::size_t za = kurzor_ + sirka;
    if (za < sloupce_.size() && sloupce_[za].znaky.empty())
      sloupce_[za].znaky.assign(1, U' ');
    sloupce_[kurzor_].znaky = std::u32string(1, znak);
    if (sirka == 2) sloupce_[kurzor_ + 1].znaky.clear();
    kurzor_ = za;
  }
}

PrikazKonzole RadekKonzole::preloz(const PrikazKonzole& prikaz) {
  using Druh = PrikazKonzole::Druh;
  const std::size_t bylo = bunek_pred(kurzor_);
  switch (prikaz.druh) {
    case Druh::text:
      pis(prikaz.text);
      return prikaz;
    case Druh::na_zacatek:
      kurzor_ = 0;
      return prikaz;
    case Druh::vlevo:
      kurzor_ -= std::min(kurzor_, prikaz.pocet);
      return {Druh::vlevo, bylo - bunek_pred(kurzor_), {}};
    case Druh::vpravo:
      kurzor_ += prikaz.pocet;
      return {Druh::vpravo, bunek_pred(kurzor_) - bylo, {}};
    case Druh::smaz_do_konce:
    case Druh::smaz_pod:
      if (sloupce_.size() > kurzor_) sloupce_.resize(kurzor_);
      return prikaz;
    case Druh::novy_radek:
    case Druh::nahoru:
    case Druh::smaz_obrazovku:
      // Another row, whose columns the editor writes again from its start.
      sloupce_.clear();
      kurzor_ = 0;
      return prikaz;
  }
  return prikaz;
}
