#include "terminal.h"

#include "platforma.h"

namespace {

// How long an Escape waits for the rest of a key's sequence.
constexpr int cekani_na_sekvenci_ms = 50;

}  // namespace

// Fills the store when it is empty; false at end of input. Meanwhile the
// line follows the window's width, and a lone Escape times out.
bool Terminal::cti() {
  while (od_ == do_) {
    long precteno =
        cti_klavesy(zasoba_.data(), zasoba_.size(),
                    editor_.ceka_na_sekvenci() ? cekani_na_sekvenci_ms : -1);
    if (precteno == 0) return false;
    if (precteno > 0) {
      od_ = 0;
      do_ = static_cast<std::size_t>(precteno);
      break;
    }
    std::string vystup;
    if (sirka_se_zmenila()) {
      editor_.zmen_sirku(sirka_terminalu(), &vystup);
      pis_vystup(vystup);
    } else {
      editor_.vyprselo();
    }
  }
  return true;
}

bool Terminal::zeptej(std::string_view vyzva, Otazka otazka,
                      std::string* odpoved) {
  zacni_editaci();
  std::string vystup;
  Vypis vypis;
  if (otazka == Otazka::soubor) vypis = polozky_slozky;
  editor_.zacni(vyzva, &historie_[static_cast<std::size_t>(otazka)],
                std::move(vypis), sirka_terminalu(), &vystup);
  for (;;) {
    if (!vystup.empty()) pis_vystup(vystup);
    vystup.clear();
    if (!cti()) break;
    Editor::Udalost udalost = Editor::Udalost::nic;
    while (od_ < do_ && udalost == Editor::Udalost::nic)
      udalost = editor_.vezmi(zasoba_[od_++], &vystup);
    editor_.dokresli(&vystup);
    switch (udalost) {
      case Editor::Udalost::nic:
        break;
      case Editor::Udalost::odpoved:
        pis_vystup(vystup);
        prestan_editovat();
        *odpoved = editor_.odpoved();
        return true;
      case Editor::Udalost::konec_vstupu:
        pis_vystup(vystup);
        prestan_editovat();
        return false;
      case Editor::Udalost::preruseni:
      case Editor::Udalost::ukonceni:
        // Whatever the shell says next goes on a line of its own.
        pis_vystup(vystup + "\r\n");
        vystup.clear();
        ukonci_klavesou(udalost == Editor::Udalost::preruseni);
        break;
      case Editor::Udalost::pozastaveni:
        pis_vystup(vystup);
        vystup.clear();
        pozastav_se();
        // Back after fg: the prompt and the line on a row of their own.
        editor_.zmen_sirku(sirka_terminalu(), &vystup);
        break;
    }
  }
  prestan_editovat();
  return false;
}
