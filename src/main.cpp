#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "odpovedi.h"
#include "postava.h"
#include "preruseni.h"
#include "proces.h"
#include "retezec.h"
#include "soubory.h"
#include "text.h"
#include "vysledek_ulozeni.h"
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

// Standard error, as a diagnostic's pieces are written to it.
class ChybovyVystup final : public Zapisovac {
 public:
  void pis(std::string_view kus) override { pis_chybu(kus); }
};

class Dialog {
 public:
  // Making a dialogue allocates nothing, so it can't fail.
  Dialog() : vystup_(pis_vystup) {}

  // Runs the dialogue to its end; the program's exit status.
  int vedi();

 private:
  void vytvarej();
  void ohlas(std::string_view chyba);
  void ohlas(const SelhaniUlozeni& selhani);
  void zacni_hlaseni();
  // The answer, in storage that the next question may use again.
  Retezec& zeptej(const Otazka& otazka);
  bool souhlasi(std::string_view text, bool posledni = false) {
    return std::string_view(zeptej({text, DruhOtazky::ano_ne, posledni})) ==
           "ano";
  }
  // The file that the answer names: the sheet is saved as a .txt file.
  std::string zeptej_na_soubor(std::string_view text) {
    return std::string(zeptej({text, DruhOtazky::soubor})) + ".txt";
  }
  void nabidni_ulozeni(std::string_view karta);

  Vystup vystup_;
  std::unique_ptr<Odpovedi> odpovedi_;
  Retezec odpoved_;
  bool ceka_na_odpoved_ = false;
  // Over a save and, should it fail, until the line that says so is
  // written: an interrupt then ends the program with what it left named.
  std::optional<ZadrzenaPreruseni> zadrzena_preruseni_;
};

Retezec& Dialog::zeptej(const Otazka& otazka) {
  ceka_na_odpoved_ = true;
  if (!odpovedi_->zeptej(otazka, &odpoved_))
    throw std::runtime_error("vstup skončil dřív, než přišla odpověď");
  ceka_na_odpoved_ = false;
  return odpoved_;
}

int Dialog::vedi() {
  int stav = 1;
  std::size_t nepouzito = 0;
  try {
    odpovedi_ = otevri_odpovedi(&vystup_);
    vytvarej();
    nepouzito = odpovedi_->skonci();
    stav = 0;
  } catch (const std::bad_alloc&) {
    ohlas("nedostatek paměti");
  } catch (const SelhaniUlozeni& selhani) {
    ohlas(selhani);
  } catch (const std::exception& chyba) {
    ohlas(chyba.what());
  }
  zadrzena_preruseni_.reset();
  pred_koncem(stav, nepouzito);
  return stav;
}

// Written piece by piece, so that it needs no memory of its own.
void Dialog::ohlas(std::string_view chyba) {
  zacni_hlaseni();
  pis_chybu(chyba);
  pis_chybu("\n");
}

void Dialog::ohlas(const SelhaniUlozeni& selhani) {
  zacni_hlaseni();
  ChybovyVystup vystup;
  selhani.vypis(&vystup);
  pis_chybu("\n");
}

void Dialog::zacni_hlaseni() {
  // At a terminal, a diagnostic would otherwise follow the unanswered prompt
  // on its line.
  if (ceka_na_odpoved_ && na_terminalu()) pis_chybu("\n");
  pis_chybu("postavy: ");
}

// The name is handed over with its storage, which a long one's sheet takes.
void Dialog::vytvarej() {
  do {
    const Postava nova_postava(
        std::move(zeptej({otazka_jmeno, DruhOtazky::jmeno})));
    const std::string_view karta = nova_postava.karta();
    vystup_.pis(karta);
    vystup_.pis("\n");
    nabidni_ulozeni(karta);
  } while (souhlasi(otazka_dalsi, true));
}

void Dialog::nabidni_ulozeni(std::string_view karta) {
  if (!souhlasi(otazka_ulozit)) return;
  std::string cesta = zeptej_na_soubor(otazka_soubor);
  // Where a line feed ends a line, the sheet is saved as it is, not copied;
  // elsewhere its lines end in CR LF, as Windows ends them.
  std::string prevedena;
  std::string_view obsah = karta;
  if (konec_radku != "\n") {
    bool po_cr = false;
    prevedena = s_cr_lf(karta, &po_cr);
    obsah = prevedena;
  }
  for (;;) {
    zadrzena_preruseni_.emplace();
    const Ulozeni ulozeni = uloz_novy(cesta, obsah);
    zadrzena_preruseni_.reset();
    if (ulozeni == Ulozeni::ulozeno) return;
    cesta = zeptej_na_soubor(otazka_existuje);
  }
}

}  // namespace

int main() {
  priprav_proces();
  return Dialog().vedi();
}
