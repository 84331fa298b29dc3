#include "odpovedi_z_terminalu.h"

#include "rezim_terminalu.h"
#include "soubory.h"

namespace {

// How long an Escape waits for the rest of a key's sequence: long enough
// for a slow link, as readline waits. A lone Escape does nothing anyway.
constexpr int cekani_na_sekvenci_ms = 500;

// A terminal delivers a paste in one burst; a paste whose end marker has
// not come by the time input pauses this long is taken as ended.
constexpr int cekani_na_konec_vlozeni_ms = 1000;

}  // namespace

OdpovediZTerminalu::OdpovediZTerminalu(Vystup* vystup) : vystup_(vystup) {
  editor_.nastav_domov(domovska_slozka(), oddelovace_slozek);
  editor_.nastav_vkladani(terminal_ma_vkladani());
  priprav_terminal();
  editor_.nastav_znaky(znaky_terminalu());
  editor_.nastav_vkladani_znaku(terminal_ma_vkladani_znaku());
}

// Reads into the store, which is empty: the number read, as cti_klavesy().
// Keys come one byte at a time, so that nothing is read past an Enter that
// may end the program and belongs to whatever reads the terminal next; only
// a line that has run past the store's size without an end, as a long
// paste does, is read a store at a time.
long OdpovediZTerminalu::cti(bool posledni) {
  std::size_t kolik = 1;
  if (!posledni && od_konce_radku_ >= zasoba_.size()) kolik = zasoba_.size();
  int cekat = -1;
  if (editor_.ceka_na_sekvenci()) {
    cekat = cekani_na_sekvenci_ms;
  } else if (editor_.ve_vlozeni()) {
    cekat = cekani_na_konec_vlozeni_ms;
  }
  long precteno = cti_klavesy(zasoba_.data(), kolik, cekat);
  if (precteno > 0) {
    od_ = 0;
    do_ = static_cast<std::size_t>(precteno);
  }
  return precteno;
}

Editor::Udalost OdpovediZTerminalu::vezmi_bajt() {
  const char bajt = zasoba_[od_++];
  od_konce_radku_ = bajt == '\r' || bajt == '\n' ? 0 : od_konce_radku_ + 1;
  return editor_.vezmi(bajt);
}

// The answer is over: the terminal goes back to its mode between answers,
// and what the editor wrote last goes out.
void OdpovediZTerminalu::dopis() {
  nastav_rezim_mezi_otazkami();
  editor_.skonci();
  odesli();
}

bool OdpovediZTerminalu::zeptej(const Otazka& otazka, Retezec* odpoved) {
  const bool posledni = otazka.posledni;
  if (editor_kresli_jinam()) vystup_->pis(otazka.text);
  nastav_rezim_editace();
  Vypis vypis;
  if (otazka.druh == DruhOtazky::soubor) vypis = polozky_slozky;
  editor_.zacni(otazka.text, &historie_[static_cast<std::size_t>(otazka.druh)],
                std::move(vypis), okno_terminalu());
  for (;;) {
    // Whatever a signal asked for is done before the next wait.
    if (pokracuje_po_zastaveni()) {
      nastav_rezim_editace(true);
      editor_.pokracuj();
    }
    if (okno_se_zmenilo()) editor_.zmen_okno(okno_terminalu());
    if (od_ == do_) {
      // The row is brought up to date once the keys that came together are
      // taken, and before the program waits.
      if (!klavesy_cekaji()) editor_.dokresli();
      odesli();
      long precteno = cti(posledni);
      if (precteno == 0) break;
      if (precteno == -1) editor_.vyprselo();
      if (precteno < 0) continue;
    }
    Editor::Udalost udalost = Editor::Udalost::nic;
    while (od_ < do_ && udalost == Editor::Udalost::nic) udalost = vezmi_bajt();
    switch (udalost) {
      case Editor::Udalost::nic:
        break;
      case Editor::Udalost::odpoved:
        dopis();
        odpoved->zkrat(0);
        odpoved->pripoj(editor_.odpoved());
        return true;
      case Editor::Udalost::konec_vstupu:
        editor_.dokresli();
        dopis();
        return false;
      case Editor::Udalost::preruseni:
      case Editor::Udalost::ukonceni: {
        const bool preruseni = udalost == Editor::Udalost::preruseni;
        // Where the signal is ignored, the line stays as it was.
        if (!klavesa_ukonci(preruseni)) break;
        editor_.dokresli();
        // Whatever the shell says next goes on a line of its own.
        zobraz(editor_.vydej_vystup() + "\r\n", vystup_);
        ukonci_klavesou(preruseni);
        break;
      }
      case Editor::Udalost::pozastaveni:
        editor_.dokresli();
        odesli();
        // Back after fg, the row is drawn again; where nothing stops, an
        // empty line ends the input.
        if (!pozastav_se() && editor_.odpoved().empty()) {
          dopis();
          return false;
        }
        break;
    }
  }
  dopis();
  return false;
}

// What the editor wrote goes out the one way to standard output.
void OdpovediZTerminalu::odesli() {
  const std::string bajty = editor_.vydej_vystup();
  if (!bajty.empty()) zobraz(bajty, vystup_);
}

std::size_t OdpovediZTerminalu::skonci() {
  if (!editor_.ve_vlozeni()) return 0;
  // Only the terminal's mode is wanted, to read the rest, and nothing is
  // shown: bracketed paste, off since the last answer, stays off.
  nastav_rezim_editace();
  editor_.nastav_vkladani(false);
  editor_.zacni("", nullptr, {}, okno_terminalu());
  while (editor_.ve_vlozeni()) {
    if (od_ == do_) {
      long precteno = cti(false);
      if (precteno == 0) break;
      if (precteno == -1) editor_.vyprselo();
      if (precteno < 0) continue;
    }
    if (vezmi_bajt() == Editor::Udalost::odpoved)
      editor_.zacni("", nullptr, {}, okno_terminalu());
    editor_.vydej_vystup();
  }
  nastav_rezim_mezi_otazkami();
  return 0;
}
