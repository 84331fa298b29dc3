// Types any bytes to the line editor, in any window, with file names that no
// one would choose offered to Tab, and checks what a user is promised of the
// answers and of what is written to the terminal.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "editor.h"
#include "kontroly.h"
#include "obrazovka.h"

namespace {

// Names as a folder on disk may hold them; the last is taken from the input.
std::vector<Polozka> jmena_na_disku(std::string_view z_vstupu) {
  std::vector<Polozka> polozky = {
      {"\x1b[2J\x1b]0;title\x07.txt", false},
      {"\x9b"
       "31m.txt",
       false},
      {"\xff\xfe\xc0\xaf.txt", false},
      {"\xed\xa0\x80.txt", false},
      {std::string(251, 'x') + ".txt", false},
      {std::string(255, 'y'), true},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt", false},
      {"e\xcc\x81\xcc\x81\xcc\x81.txt", false},
      {"\t\r\n.txt", false},
      {"slozka\x1b", true},
      {"sobota.txt", false},
      {"soubor.txt", false},
      {".", true},
      {"..", true},
      {"", false},
  };
  for (int i = 0; i < 40; ++i)
    polozky.push_back({"s" + std::to_string(i) + ".txt", false});
  polozky.push_back({std::string(z_vstupu.substr(0, 255)), false});
  polozky.push_back({std::string(z_vstupu.substr(0, 251)) + ".txt", false});
  return polozky;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 4) return 0;
  // The first bytes set the window and how often the wait for more input
  // runs out; the rest is typed.
  Okno okno{1 + (data[0] | data[1] << 8) % 300, 1 + data[2] % 60};
  const std::size_t vyprsi_po = data[3] % 32;
  std::string_view klavesy(reinterpret_cast<const char*>(data) + 4, size - 4);
  const std::vector<Polozka> polozky = jmena_na_disku(klavesy);
  const Vypis vypis = [&](const std::string&) { return polozky; };

  Editor editor;
  editor.nastav_domov("/home/\x1b[31m\xff");
  Historie historie;
  std::string vystup;
  Obrazovka obrazovka(static_cast<std::size_t>(okno.sirka));
  // What the editor wrote goes to the terminal, once checked.
  auto pis = [&](std::string& napsano) {
    over(znaku_utf8(napsano) >= 0, "what is written is well-formed UTF-8");
    over(!ma_ridici(vystup, "\r\n\b\x1b"), "no control but the editor's own");
    obrazovka.pis(napsano);
    napsano.clear();
    if (!obrazovka.chyba.empty())
      std::fprintf(stderr, "the terminal saw: %s\n", obrazovka.chyba.c_str());
    over(obrazovka.chyba.empty(),
         "only the editor's own controls are written, within the row");
  };
  int otazka = 0;
  auto zacni = [&] {
    // File names at every other question, as at the file question.
    editor.zacni("Zadejte jméno souboru: ", &historie,
                 ++otazka % 2 == 0 ? vypis : Vypis{}, okno, &vystup);
  };
  zacni();
  for (std::size_t i = 0; i < klavesy.size(); ++i) {
    const Editor::Udalost udalost = editor.vezmi(klavesy[i], &vystup);
    if (udalost == Editor::Udalost::odpoved) {
      const std::string odpoved = editor.odpoved();
      over(znaku_utf8(odpoved) >= 0, "an answer is well-formed UTF-8");
      over(!ma_ridici(odpoved, "\t"), "an answer holds no control but tab");
      // An answer wider than the window is left written whole, wrapped.
      obrazovka.zalamovat = true;
      pis(vystup);
      obrazovka.zalamovat = false;
      zacni();
    } else if (udalost == Editor::Udalost::konec_vstupu) {
      zacni();
    } else if (udalost == Editor::Udalost::pozastaveni) {
      editor.prekresli(&vystup);
    }
    if (vyprsi_po > 0 && i % vyprsi_po == 0) {
      // Keys stop coming for a while: the row is brought up to date.
      if (editor.ceka_na_sekvenci()) editor.vyprselo();
      editor.dokresli(&vystup);
    }
    pis(vystup);
    // Now and then the window is resized, as a terminal may be at any
    // moment; the row is then drawn afresh on a row of its own.
    if (vyprsi_po == 31 && i % 97 == 96) {
      okno = {1 + static_cast<unsigned char>(klavesy[i]) % 300, okno.vyska};
      obrazovka = Obrazovka(static_cast<std::size_t>(okno.sirka));
      editor.zmen_okno(okno, &vystup);
      pis(vystup);
    }
  }
  editor.dokresli(&vystup);
  pis(vystup);
  return 0;
}
