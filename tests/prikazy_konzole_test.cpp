#include "prikazy_konzole.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor.h"
#include "obrazovka.h"

namespace {

using Druh = PrikazKonzole::Druh;

// Carries out `prikazy` on the tests' terminal, each by the one thing a
// console's call does.
void proved(const std::vector<PrikazKonzole>& prikazy, Obrazovka* obrazovka) {
  for (const PrikazKonzole& prikaz : prikazy) {
    const std::string n = std::to_string(prikaz.pocet);
    switch (prikaz.druh) {
      case Druh::text:
        obrazovka->pis(prikaz.text);
        break;
      case Druh::na_zacatek:
        obrazovka->pis("\r");
        break;
      case Druh::novy_radek:
        obrazovka->pis("\n");
        break;
      case Druh::vlevo:
        obrazovka->pis("\x1b[" + n + "D");
        break;
      case Druh::vpravo:
        obrazovka->pis("\x1b[" + n + "C");
        break;
      case Druh::nahoru:
        obrazovka->pis("\x1b[" + n + "A");
        break;
      case Druh::smaz_do_konce:
        obrazovka->pis("\x1b[K");
        break;
      case Druh::smaz_pod:
        obrazovka->pis("\x1b[J");
        break;
      case Druh::smaz_obrazovku:
        obrazovka->pis("\x1b[H\x1b[2J");
        break;
    }
  }
}

std::vector<std::string> radky(const Obrazovka& obrazovka) {
  std::vector<std::string> vysledek;
  for (std::size_t i = 0; i < obrazovka.radku(); ++i)
    vysledek.push_back(obrazovka.radek(i));
  return vysledek;
}

TEST(PrikazyKonzole, SequencesBecomeCalls) {
  const std::vector<PrikazKonzole> prikazy = prikazy_konzole(
      "\x1b[?2004h\r\x1b[K> ab\b\b\x1b[12C\x1b[D\x1b[3A"
      "\x1b[J\x1b[H\x1b[2J\r\n\x1b[1;5X\x7f\x01x");
  const std::vector<PrikazKonzole> ocekavano = {
      {Druh::na_zacatek, 0, ""}, {Druh::smaz_do_konce, 0, ""},
      {Druh::text, 0, "> ab"},   {Druh::vlevo, 1, ""},
      {Druh::vlevo, 1, ""},      {Druh::vpravo, 12, ""},
      {Druh::vlevo, 1, ""},      {Druh::nahoru, 3, ""},
      {Druh::smaz_pod, 0, ""},   {Druh::smaz_obrazovku, 0, ""},
      {Druh::na_zacatek, 0, ""}, {Druh::novy_radek, 0, ""},
      {Druh::text, 0, "x"},
  };
  EXPECT_EQ(prikazy, ocekavano);
}

// The editor's edits, drawn by the calls, leave the screen its bytes leave.
TEST(PrikazyKonzole, EditsShowAsTheirBytesShow) {
  struct Pripad {
    std::string klavesy;
    int sirka;
  };
  const Pripad pripady[] = {
      {"Eva\x1b[D\x1b[DX\x7f\x01\x0b\x19", 80},
      {"abcdefghijklmnopqrstuvwxyz\x01\x1b[C\x1b[C\x05\x17", 12},
      {"\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88\x1b[D\x1b[D",
       10},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E abc\x01\x1b[C\x1b[C", 7},
      {"dlouha odpoved\x0c\x15", 9},
      {"abcdefghijklmnopqrstuvwxyz0123456789\r", 12},
  };
  const Vypis tricet = [](const std::string&) {
    std::vector<Polozka> polozky;
    for (int i = 10; i < 40; ++i)
      polozky.push_back({"jmeno" + std::to_string(i) + ".txt", false});
    return polozky;
  };
  std::vector<Pripad> s_vypisem = {{"\t\tano\r", 30}, {"\t\tne\rx", 80}};
  for (const auto& [pripady_, vypis] :
       {std::pair{std::vector<Pripad>(std::begin(pripady), std::end(pripady)),
                  Vypis{}},
        std::pair{s_vypisem, tricet}}) {
    for (const Pripad& pripad : pripady_) {
      const auto sirka = static_cast<std::size_t>(pripad.sirka);
      Obrazovka z_bajtu(sirka);
      Obrazovka z_volani(sirka);
      Editor editor;
      editor.zacni("> ", nullptr, vypis, {pripad.sirka, 4});
      for (char bajt : pripad.klavesy) {
        Editor::Udalost udalost = editor.vezmi(bajt);
        editor.dokresli();
        const std::string vystup = editor.vydej_vystup();
        // An answer is left wrapped by the terminal, as a listing is.
        z_bajtu.zalamovat = z_volani.zalamovat =
            udalost == Editor::Udalost::odpoved ||
            vystup.find('\n') != std::string::npos;
        z_bajtu.pis(vystup);
        proved(prikazy_konzole(vystup), &z_volani);
        if (udalost != Editor::Udalost::nic) break;
      }
      const std::string co = "keys \"" + pripad.klavesy + "\"";
      EXPECT_EQ(radky(z_volani), radky(z_bajtu)) << co;
      EXPECT_EQ(z_volani.sloupec(), z_bajtu.sloupec()) << co;
      EXPECT_EQ(z_volani.radek_kurzoru(), z_bajtu.radek_kurzoru()) << co;
      EXPECT_EQ(z_volani.chyba, "") << co;
    }
  }
}

}  // namespace
