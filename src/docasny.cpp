#include "docasny.h"

#include <cstddef>

namespace {

// Leaves room for the dot, the number and ".tmp" within the 255 bytes (or
// UTF-16 units) that file systems allow a name.
constexpr std::size_t nejdelsi_jmeno = 200;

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
  static constexpr char cislice[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (std::size_t i = hex.size(); i-- > 0; cislo >>= 4)
    hex[i] = cislice[cislo & 0xF];

  std::string nazev(cesta.substr(0, zacatek));
  nazev += '.';
  nazev += jmeno;
  nazev += '.';
  nazev += hex;
  nazev += ".tmp";
  return nazev;
}
