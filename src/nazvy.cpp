#include "nazvy.h"

#include <cstddef>
#include <string>

namespace {

// Leaves room for the dot, the number and ".tmp" within the 255 bytes (or
// UTF-16 units) that file systems allow a name.
constexpr std::size_t nejdelsi_jmeno = 200;

// A hidden name ends in its number, of this many hex digits, and this.
constexpr std::size_t cifer = 16;
constexpr std::string_view pripona = ".tmp";

bool pokracovaci(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string docasny_nazev(std::string_view cesta, std::uint64_t cislo,
                          std::string_view oddelovace) {
  std::size_t zacatek = cesta.find_last_of(oddelovace);
  zacatek = zacatek == std::string_view::npos ? 0 : zacatek + 1;
  std::string_view jmeno = cesta.substr(zacatek);
  if (jmeno.size() > nejdelsi_jmeno) {
    std::size_t delka = nejdelsi_jmeno;
    while (delka > 0 && pokracovaci(jmeno[delka])) --delka;
    jmeno = jmeno.substr(0, delka);
  }
  std::string nazev(cesta.substr(0, zacatek));
  nazev += '.';
  nazev += jmeno;
  nazev += '.';
  nazev.append(cifer, '0');
  nazev += pripona;
  prepis_cislo(&nazev, cislo);
  return nazev;
}

void prepis_cislo(std::string* nazev, std::uint64_t cislo) {
  constexpr std::string_view cislice = "0123456789abcdef";
  const std::size_t konec = nazev->size() - pripona.size();
  for (std::size_t i = konec; i-- > konec - cifer; cislo >>= 4)
    (*nazev)[i] = cislice[cislo & 0xF];
}

bool nazev_zarizeni(std::string_view cesta) {
  std::size_t zacatek = cesta.find_last_of("\\/:");
  std::string_view jmeno =
      cesta.substr(zacatek == std::string_view::npos ? 0 : zacatek + 1);
  // Windows ignores the extension and spaces before it.
  jmeno = jmeno.substr(0, jmeno.find('.'));
  while (!jmeno.empty() && jmeno.back() == ' ') jmeno.remove_suffix(1);
  std::string velkymi(jmeno);
  for (char& c : velkymi) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const char* zarizeni :
       {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (velkymi == zarizeni) return true;
  }
  // COM1 to COM9 and LPT1 to LPT9, also with a superscript 1, 2 or 3.
  std::string_view zbytek = velkymi;
  if (zbytek.size() < 4) return false;
  std::string_view druh = zbytek.substr(0, 3);
  if (druh != "COM" && druh != "LPT") return false;
  zbytek.remove_prefix(3);
  return (zbytek.size() == 1 && zbytek[0] >= '1' && zbytek[0] <= '9') ||
         zbytek == "\xC2\xB9" || zbytek == "\xC2\xB2" || zbytek == "\xC2\xB3";
}
