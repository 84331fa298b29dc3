#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platforma.h"
#include "postava.h"
#include "retezec.h"
#include "terminal.h"
#include "vstup.h"
#include "vystup.h"

namespace {

constexpr std::string_view otazka_jmeno = "Zadejte jméno postavy: ";
constexpr std::string_view otazka_ulozit =
    "Přejete si uložit postavu do textového souboru? (ano/ne): ";
constexpr std::string_view otazka_soubor =
    "Zadejte jméno souboru (dle konvencí vašeho OS): ";
constexpr std::string_view otazka_existuje =
    "Tento soubor již existuje, zadejte jiný název: ";
constexpr std::string_view otazka_dalsi =
    "Přejete si zadat další postavu? (ano/ne): ";

class Dialog {
 public:
  // Making a dialogue allocates nothing, so it can't fail.
  Dialog() : vstup_(cti_vstup), vystup_(pis_vystup) {}

  // Runs the dialogue to its end; the program's exit status.
  int vedi();

 private:
  using Otazka = Terminal::Otazka;

  void vytvarej();
  void ohlas(std::string_view chyba);
  // The answer, valid until the next question; `posledni` where it may end
  // the program.
  std::string_view zeptej(std::string_view otazka, Otazka druh,
                          bool posledni = false);
  bool souhlasi(std::string_view otazka, bool posledni = false) {
    return zeptej(otazka, Otazka::ano_ne, posledni) == "ano";
  }
  // The file that the answer names: the sheet is saved as a .txt file.
  std::string zeptej_na_soubor(std::string_view otazka) {
    return std::string(zeptej(otazka, Otazka::soubor)) + ".txt";
  }
  Postava vytvor_postavu();
  void nabidni_ulozeni(std::string_view karta);

  Vstup vstup_;
  Vystup vystup_;
  // Made only where answers are edited at a terminal.
  std::unique_ptr<Terminal> terminal_;
  std::string odpoved_z_terminalu_;
  bool ceka_na_odpoved_ = false;
};

// An answer read from the input is not copied on its way.
std::string_view Dialog::zeptej(std::string_view otazka, Otazka druh,
                                bool posledni) {
  ceka_na_odpoved_ = true;
  std::string_view odpoved;
  bool precteno = false;
  if (terminal_) {
    vystup_.vyprazdni();
    precteno = terminal_->zeptej(otazka, druh, posledni, &odpoved_z_terminalu_);
    odpoved = odpoved_z_terminalu_;
  } else {
    vystup_.pis(otazka);
    vystup_.vyprazdni();
    doplnuj_nazvy_souboru(druh == Otazka::soubor);
    precteno = vstup_.cti_radek(&odpoved);
  }
  if (!precteno)
    throw std::runtime_error("vstup skončil dřív, než přišla odpověď");
  ceka_na_odpoved_ = false;
  return odpoved;
}

int Dialog::vedi() {
  try {
    if (editor_na_terminalu()) terminal_ = std::make_unique<Terminal>();
    vytvarej();
    if (terminal_) terminal_->skonci();
    // A script may read on from the same file after the program.
    vrat_vstup(vstup_.nepouzito());
    return 0;
  } catch (const std::bad_alloc&) {
    ohlas("nedostatek paměti");
  } catch (const std::exception& chyba) {
    ohlas(chyba.what());
  }
  return 1;
}

// Written piece by piece, so that it needs no memory of its own.
void Dialog::ohlas(std::string_view chyba) {
  // At a terminal, a diagnostic would otherwise follow the unanswered prompt
  // on its line.
  if (ceka_na_odpoved_ && na_terminalu()) pis_chybu("\n");
  pis_chybu("postavy: ");
  pis_chybu(chyba);
  pis_chybu("\n");
}

void Dialog::vytvarej() {
  do {
    const Postava nova_postava = vytvor_postavu();
    const std::string_view karta = nova_postava.karta();
    vystup_.pis(karta);
    vystup_.pis("\n");
    nabidni_ulozeni(karta);
  } while (souhlasi(otazka_dalsi, true));
}

// A long name is handed over with the storage it was read into, where its
// sheet is made.
Postava Dialog::vytvor_postavu() {
  std::string_view jmeno = zeptej(otazka_jmeno, Otazka::jmeno);
  if (!terminal_) {
    if (std::optional<Retezec> dlouhe = vstup_.vezmi_dlouhy_radek())
      return Postava(std::move(*dlouhe));
  }
  return Postava(jmeno);
}

// The sheet with each line feed written as this system's line end.
std::string s_konci_radku(std::string_view text) {
  std::string prevedeny;
  prevedeny.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') {
      prevedeny += konec_radku;
    } else {
      prevedeny += c;
    }
  }
  return prevedeny;
}

void Dialog::nabidni_ulozeni(std::string_view karta) {
  if (!souhlasi(otazka_ulozit)) return;
  std::string cesta = zeptej_na_soubor(otazka_soubor);
  // Where a line feed ends a line, the sheet is saved as it is, not copied.
  std::string prevedena;
  std::string_view obsah = karta;
  if (konec_radku != "\n") {
    prevedena = s_konci_radku(karta);
    obsah = prevedena;
  }
  for (;;) {
    std::string_view vada = vada_nazvu(cesta);
    if (!vada.empty())
      throw std::runtime_error("nelze vytvořit soubor: " + std::string(vada));
    if (!existuje(cesta) && uloz_novy(cesta, obsah)) return;
    cesta = zeptej_na_soubor(otazka_existuje);
  }
}

}  // namespace

int main() {
  priprav_proces();
  int stav = Dialog().vedi();
  pred_koncem(stav);
  return stav;
}
