#include "doplneni.h"

#include <algorithm>
#include <utility>

#include "text.h"

namespace {

// The longest common start of `a` and `b`, not ending inside a character.
std::size_t spolecny_zacatek(const std::string& a, const std::string& b) {
  std::size_t delka = 0;
  while (delka < a.size() && delka < b.size() && a[delka] == b[delka]) ++delka;
  while (delka > 0 && delka < a.size() &&
         (static_cast<unsigned char>(a[delka]) & 0xC0) == 0x80)
    --delka;
  return delka;
}

// What Tab does with a file name typed so far: the text to add, and every
// name that fits.
struct Doplneni {
  std::string pridat;
  std::vector<std::string> moznosti;
};

Doplneni dopln(const std::string& zacatek, const Vypis& vypis,
               std::string_view oddelovace) {
  std::size_t lomitko = zacatek.find_last_of(oddelovace);
  const std::string slozka =
      lomitko == std::string::npos ? "" : zacatek.substr(0, lomitko + 1);
  const std::string kus = zacatek.substr(slozka.size());
  Doplneni doplneni;
  // Every folder has these two, listed or not.
  if (kus == "." || kus == "..") {
    doplneni.pridat = oddelovace.front();
    doplneni.moznosti.push_back(kus + doplneni.pridat);
    return doplneni;
  }
  const std::string_view pripona = ".txt";
  for (Polozka& polozka : vypis(slozka)) {
    std::string& jmeno = polozka.jmeno;
    if (jmeno == "." || jmeno == ".." || jmeno.empty()) continue;
    // Hidden names only when asked for.
    if (jmeno[0] == '.' && (kus.empty() || kus[0] != '.')) continue;
    if (polozka.slozka) {
      jmeno += oddelovace.front();
    } else if (jmeno.size() > pripona.size() &&
               std::string_view(jmeno).substr(jmeno.size() - 4) == pripona) {
      jmeno.resize(jmeno.size() - pripona.size());
    } else {
      continue;
    }
    if (jmeno.compare(0, kus.size(), kus) != 0) continue;
    // A name from the disk may hold anything; an answer holds no control.
    if (potrebuje_opravu(jmeno) || jmeno.find('\t') != std::string::npos)
      continue;
    doplneni.moznosti.push_back(std::move(jmeno));
  }
  std::sort(doplneni.moznosti.begin(), doplneni.moznosti.end());
  if (doplneni.moznosti.empty()) return doplneni;
  std::size_t spolecne = doplneni.moznosti.front().size();
  for (const std::string& moznost : doplneni.moznosti)
    spolecne = std::min(spolecne,
                        spolecny_zacatek(doplneni.moznosti.front(), moznost));
  if (spolecne > kus.size())
    doplneni.pridat =
        doplneni.moznosti.front().substr(kus.size(), spolecne - kus.size());
  return doplneni;
}

}  // namespace

Doplnovani::Krok Doplnovani::tab(const std::string& zacatek, const Vypis& vypis,
                                 std::string_view oddelovace) {
  Doplneni doplneni = dopln(zacatek, vypis, oddelovace);
  if (!doplneni.pridat.empty()) {
    znovu_ = doplneni.moznosti.size() > 1;
    return {std::move(doplneni.pridat), {}};
  }
  if (doplneni.moznosti.size() < 2) return {};
  if (!znovu_) {
    znovu_ = true;
    return {};
  }
  return {"", std::move(doplneni.moznosti)};
}
