#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platforma.h"
#include "postava.h"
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
  Dialog() : vstup_(cti_vstup), vystup_(pis_vystup) {}

  void vedi();

 private:
  std::string zeptej(std::string_view otazka);
  bool souhlasi(std::string_view otazka) { return zeptej(otazka) == "ano"; }
  void nabidni_ulozeni(const std::string& karta);

  Vstup vstup_;
  Vystup vystup_;
};

// The answer is returned, not kept, so that a long name is held once only.
std::string Dialog::zeptej(std::string_view otazka) {
  vystup_.pis(otazka);
  vystup_.vyprazdni();
  std::string odpoved;
  if (!vstup_.cti_radek(odpoved))
    throw std::runtime_error("vstup skončil dřív, než přišla odpověď");
  return odpoved;
}

void Dialog::vedi() {
  do {
    Postava nova_postava(zeptej(otazka_jmeno));
    std::string karta = nova_postava.karta();
    vystup_.pis(karta);
    vystup_.pis("\n");
    nabidni_ulozeni(karta);
  } while (souhlasi(otazka_dalsi));
}

// The sheet with each line feed written as this system's line end.
std::string s_konci_radku(const std::string& text) {
  if (konec_radku == "\n") return text;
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

void Dialog::nabidni_ulozeni(const std::string& karta) {
  if (!souhlasi(otazka_ulozit)) return;
  std::string cesta = zeptej(otazka_soubor) + ".txt";
  const std::string obsah = s_konci_radku(karta);
  for (;;) {
    // The system would cut the name short at a NUL and create another file.
    if (cesta.find('\0') != std::string::npos)
      throw std::runtime_error(
          "nelze vytvořit soubor: název obsahuje znak NUL");
    if (!existuje(cesta) && uloz_novy(cesta, obsah)) return;
    cesta = zeptej(otazka_existuje) + ".txt";
  }
}

}  // namespace

int main() {
  priprav_proces();
  try {
    Dialog().vedi();
    return 0;
  } catch (const std::bad_alloc&) {
    pis_chybu("postavy: nedostatek paměti\n");
  } catch (const std::exception& chyba) {
    pis_chybu(std::string("postavy: ") + chyba.what() + "\n");
  }
  return 1;
}
