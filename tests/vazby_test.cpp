#include "vazby.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The keys the README's table of keys names, each row's first cell split
// at its commas.
std::set<std::string> klavesy_v_readme() {
  std::ifstream soubor(POSTAVY_ZDROJE "/README.md");
  std::set<std::string> klavesy;
  std::string radek;
  bool v_tabulce = false;
  while (std::getline(soubor, radek)) {
    if (radek == "| klávesa | co dělá |") {
      v_tabulce = true;
      continue;
    }
    if (!v_tabulce) continue;
    if (radek.empty() || radek[0] != '|') break;
    if (radek.rfind("|---", 0) == 0) continue;
    std::istringstream bunka(radek.substr(2, radek.find(" |", 1) - 2));
    std::string klavesa;
    while (std::getline(bunka, klavesa, ',')) {
      if (!klavesa.empty() && klavesa[0] == ' ') klavesa.erase(0, 1);
      klavesy.insert(klavesa);
    }
  }
  return klavesy;
}

// The README states every binding, and only those there are.
TEST(Vazby, TheReadmeNamesEveryKeyBound) {
  std::size_t pocet = 0;
  const Vazba* vazby_ = vazby(&pocet);
  std::set<std::string> svazane;
  for (std::size_t i = 0; i < pocet; ++i) svazane.insert(vazby_[i].nazev);
  const std::set<std::string> v_readme = klavesy_v_readme();
  for (const std::string& klavesa : svazane)
    EXPECT_EQ(v_readme.count(klavesa), 1u)
        << klavesa << " is not in the README";
  for (const std::string& klavesa : v_readme)
    EXPECT_EQ(svazane.count(klavesa), 1u) << klavesa << " is bound to nothing";
}

// One key, one command: no binding is shadowed by one before it.
TEST(Vazby, EachKeyIsBoundOnce) {
  std::size_t pocet = 0;
  const Vazba* vazby_ = vazby(&pocet);
  for (std::size_t i = 0; i < pocet; ++i) {
    const Vazba& v = vazby_[i];
    Klavesa klavesa{v.druh, v.znak, false, v.s_ctrl, v.s_alt};
    EXPECT_EQ(prikaz_klavesy(klavesa, v.po_ctrl_x), v.prikaz) << v.nazev;
  }
}

// The terminal's own characters come before the table, and only they
// interrupt, end, stop or end the input.
TEST(Vazby, TheTerminalsOwnCharactersHold) {
  ZnakyTerminalu jine;  // stty intr ^G quit undef eof ^B erase ^H kill ^X
  jine.preruseni = ctrl('G');
  jine.ukonceni = 0;
  jine.konec = ctrl('B');
  jine.mazani = ctrl('H');
  jine.mazani_radku = ctrl('X');
  struct Pripad {
    char klavesa;
    bool po_ctrl_x;
    Prikaz vychozi;  // with the characters a terminal has by default
    Prikaz s_jinymi;
  };
  const Pripad pripady[] = {
      {'C', false, Prikaz::preruseni, Prikaz::zadny},
      {'G', false, Prikaz::zrus, Prikaz::preruseni},
      {'G', true, Prikaz::zadny, Prikaz::preruseni},
      {'\\', false, Prikaz::ukonceni, Prikaz::zadny},
      {'Z', true, Prikaz::pozastaveni, Prikaz::pozastaveni},
      {'D', false, Prikaz::konec_nebo_smaz, Prikaz::smaz_vpravo},
      {'B', false, Prikaz::znak_vlevo, Prikaz::konec_nebo_smaz},
      {'H', false, Prikaz::smaz_vlevo, Prikaz::smaz_vlevo},
      {'X', false, Prikaz::predpona_ctrl_x, Prikaz::vyjmi_do_zacatku},
      {'U', true, Prikaz::vrat_zmenu, Prikaz::vrat_zmenu},
      {'W', false, Prikaz::vyjmi_k_mezere, Prikaz::vyjmi_k_mezere},
  };
  for (const Pripad& pripad : pripady) {
    const Klavesa klavesa{Klavesa::Druh::ridici, ctrl(pripad.klavesa)};
    EXPECT_EQ(prikaz_klavesy(klavesa, pripad.po_ctrl_x), pripad.vychozi)
        << "Ctrl+" << pripad.klavesa
        << (pripad.po_ctrl_x ? " after Ctrl+X" : "");
    EXPECT_EQ(prikaz_klavesy(klavesa, pripad.po_ctrl_x, jine), pripad.s_jinymi)
        << "Ctrl+" << pripad.klavesa
        << (pripad.po_ctrl_x ? " after Ctrl+X" : "") << " after stty";
  }
}

}  // namespace
