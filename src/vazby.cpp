#include "vazby.h"

#include <array>

namespace {

using D = Klavesa::Druh;
using P = Prikaz;

constexpr Vazba ridici(char klavesa, P prikaz, const char* nazev) {
  return {D::ridici, ctrl(klavesa), false, false, false, prikaz, nazev};
}
constexpr Vazba alt(char32_t znak, P prikaz, const char* nazev) {
  return {D::alt, znak, false, false, false, prikaz, nazev};
}
constexpr Vazba klavesa(D druh, P prikaz, const char* nazev,
                        bool s_ctrl = false, bool s_alt = false) {
  return {druh, 0, s_ctrl, s_alt, false, prikaz, nazev};
}
constexpr Vazba po_ctrl_x(char klavesa, P prikaz, const char* nazev) {
  return {D::ridici, ctrl(klavesa), false, false, true, prikaz, nazev};
}

// As readline's emacs keys; Alt with a letter in either case. The names are
// those of the README's table.
constexpr std::array tabulka{
    Vazba{D::enter, 0, false, false, false, P::odpoved, "Enter"},
    ridici('C', P::preruseni, "Ctrl+C"),
    ridici('\\', P::ukonceni, "Ctrl+\\"),
    ridici('Z', P::pozastaveni, "Ctrl+Z"),
    ridici('D', P::konec_nebo_smaz, "Ctrl+D"),
    // The four above are the terminal's own characters by default: they
    // follow stty's intr, quit, susp and eof.

    klavesa(D::vlevo, P::znak_vlevo, "←"),
    klavesa(D::vpravo, P::znak_vpravo, "→"),
    ridici('B', P::znak_vlevo, "Ctrl+B"),
    ridici('F', P::znak_vpravo, "Ctrl+F"),
    klavesa(D::vlevo, P::slovo_vlevo, "Ctrl+←", true),
    klavesa(D::vpravo, P::slovo_vpravo, "Ctrl+→", true),
    klavesa(D::vlevo, P::slovo_vlevo, "Alt+←", false, true),
    klavesa(D::vpravo, P::slovo_vpravo, "Alt+→", false, true),
    alt('b', P::slovo_vlevo, "Alt+B"),
    alt('B', P::slovo_vlevo, "Alt+B"),
    alt('f', P::slovo_vpravo, "Alt+F"),
    alt('F', P::slovo_vpravo, "Alt+F"),
    klavesa(D::home, P::na_zacatek, "Home"),
    klavesa(D::end, P::na_konec, "End"),
    ridici('A', P::na_zacatek, "Ctrl+A"),
    ridici('E', P::na_konec, "Ctrl+E"),

    Vazba{D::ridici, klavesa_backspace, false, false, false, P::smaz_vlevo,
          "Backspace"},
    ridici('H', P::smaz_vlevo, "Backspace"),  // as some terminals send it
    klavesa(D::delete_, P::smaz_vpravo, "Delete"),
    ridici('K', P::vyjmi_do_konce, "Ctrl+K"),
    ridici('U', P::vyjmi_do_zacatku, "Ctrl+U"),
    ridici('W', P::vyjmi_k_mezere, "Ctrl+W"),
    alt('d', P::vyjmi_slovo_vpravo, "Alt+D"),
    alt('D', P::vyjmi_slovo_vpravo, "Alt+D"),
    klavesa(D::delete_, P::vyjmi_slovo_vpravo, "Ctrl+Delete", true),
    alt(klavesa_backspace, P::vyjmi_slovo_vlevo, "Alt+Backspace"),
    alt(ctrl('H'), P::vyjmi_slovo_vlevo, "Alt+Backspace"),
    ridici('Y', P::vloz_vyjmute, "Ctrl+Y"),
    alt('y', P::vloz_starsi_vyjmute, "Alt+Y"),
    alt('Y', P::vloz_starsi_vyjmute, "Alt+Y"),

    ridici('T', P::prohod_znaky, "Ctrl+T"),
    alt('t', P::prohod_slova, "Alt+T"),
    alt('T', P::prohod_slova, "Alt+T"),
    alt('c', P::velke_pismeno_slova, "Alt+C"),
    alt('C', P::velke_pismeno_slova, "Alt+C"),
    alt('u', P::velka_pismena_slova, "Alt+U"),
    alt('U', P::velka_pismena_slova, "Alt+U"),
    alt('l', P::mala_pismena_slova, "Alt+L"),
    alt('L', P::mala_pismena_slova, "Alt+L"),

    ridici('_', P::vrat_zmenu, "Ctrl+_"),
    ridici('X', P::predpona_ctrl_x, "Ctrl+X"),
    po_ctrl_x('U', P::vrat_zmenu, "Ctrl+X Ctrl+U"),
    alt('r', P::vrat_radek, "Alt+R"),
    alt('R', P::vrat_radek, "Alt+R"),
    klavesa(D::escape_samotny, P::smaz_radek, "Esc"),

    klavesa(D::nahoru, P::starsi, "↑"),
    klavesa(D::dolu, P::novejsi, "↓"),
    ridici('P', P::starsi, "Ctrl+P"),
    ridici('N', P::novejsi, "Ctrl+N"),
    alt('<', P::nejstarsi, "Alt+<"),
    alt('>', P::nejnovejsi, "Alt+>"),
    alt('.', P::posledni_slovo, "Alt+."),
    alt('_', P::posledni_slovo, "Alt+_"),
    ridici('R', P::hledej_zpet, "Ctrl+R"),
    ridici('S', P::hledej_vpred, "Ctrl+S"),
    ridici('G', P::zrus, "Ctrl+G"),

    ridici('I', P::doplnuj, "Tab"),
    ridici('L', P::smaz_obrazovku, "Ctrl+L"),
};

// Keys of their own, as against a control or Alt with a key: bound by the
// modifiers held.
bool pojmenovana(D druh) {
  return druh != D::znak && druh != D::ridici && druh != D::alt;
}

// Whether the command is one that only the terminal's own characters give.
bool jen_terminalu(P prikaz) {
  return prikaz == P::preruseni || prikaz == P::ukonceni ||
         prikaz == P::pozastaveni || prikaz == P::konec_nebo_smaz;
}

}  // namespace

Prikaz prikaz_klavesy(const Klavesa& klavesa, bool po_ctrl_x,
                      const ZnakyTerminalu& znaky) {
  if (klavesa.druh == D::znak) return po_ctrl_x ? P::zadny : P::vloz;
  if (klavesa.druh == D::ridici && klavesa.znak != 0) {
    const char32_t znak = klavesa.znak;
    if (znak == znaky.preruseni) return P::preruseni;
    if (znak == znaky.ukonceni) return P::ukonceni;
    if (znak == znaky.pozastaveni) return P::pozastaveni;
    if (!po_ctrl_x) {
      if (znak == znaky.konec) return P::konec_nebo_smaz;
      if (znak == znaky.mazani) return P::smaz_vlevo;
      if (znak == znaky.mazani_slova) return P::vyjmi_k_mezere;
      if (znak == znaky.mazani_radku) return P::vyjmi_do_zacatku;
    }
  }
  const bool se_sekvenci = pojmenovana(klavesa.druh);
  for (const Vazba& vazba : tabulka) {
    if (vazba.druh != klavesa.druh || vazba.po_ctrl_x != po_ctrl_x) continue;
    if (se_sekvenci
            ? vazba.s_ctrl == klavesa.s_ctrl && vazba.s_alt == klavesa.s_alt
            : vazba.znak == klavesa.znak) {
      // Ctrl+D deletes, as readline's, where it is not the end of input.
      if (vazba.prikaz == P::konec_nebo_smaz) return P::smaz_vpravo;
      return jen_terminalu(vazba.prikaz) ? P::zadny : vazba.prikaz;
    }
  }
  return P::zadny;
}

const Vazba* vazby(std::size_t* pocet) {
  *pocet = tabulka.size();
  return tabulka.data();
}
