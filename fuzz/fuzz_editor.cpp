// Types any bytes to the line editor, in any window, with file names that no
// one would choose offered to Tab, and checks what a user is promised of the
// answers and of what is written to the terminal.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "editor.h"
#include "kontroly.h"
#include "obrazovka.h"
#include "sirka.h"
#include "text.h"

namespace {

using Bunky = std::vector<std::u32string>;

// `text` laid in rows of `sirka` cells as a terminal lays what is written
// from a row's start: a wide character that does not fit a row's end begins
// the next, a mark joins the character before it, a tab shows as a space.
std::vector<Bunky> rozlozeno(std::u32string_view text, std::size_t sirka) {
  std::vector<Bunky> radky(1);
  for (char32_t kod : text) {
    if (kod == '\t') kod = ' ';
    const auto w = static_cast<std::size_t>(sirka_znaku(kod));
    if (w == 0) {
      Bunky& radek = radky.back();
      if (radek.empty()) continue;  // nothing on the row to join
      std::size_t s = radek.size() - 1;
      if (radek[s].empty() && s > 0) --s;
      radek[s] += kod;
      continue;
    }
    if (radky.back().size() + w > sirka) {
      radky.back().resize(sirka, U" ");
      radky.emplace_back();
    }
    if (w > sirka) continue;  // too wide for any row: dropped
    radky.back().emplace_back(1, kod);
    if (w == 2) radky.back().emplace_back();
  }
  return radky;
}

// The line as a plain editor that knows only typing, Backspace, Ctrl+D,
// Ctrl+A, Ctrl+E, Ctrl+B and Ctrl+F makes it. Any other key that may change
// the line leaves it unknown until the next answer begins.
struct Vzor {
  std::u32string text;
  std::size_t kurzor = 0;
  bool znamy = true;
  std::string utf8;  // a character begun
  bool po_cr = false;

  void zacni(bool znamy_ted) {
    text.clear();
    kurzor = 0;
    utf8.clear();
    znamy = znamy_ted;
  }

  void vezmi(unsigned char b) {
    if (!znamy) return;
    if (po_cr) {
      po_cr = false;
      if (b == '\n') return;
    }
    if (!utf8.empty() || b >= 0x80) {
      if (!utf8.empty() && (b & 0xC0) != 0x80) {
        znamy = false;
        return;
      }
      utf8 += static_cast<char>(b);
      auto prvni = static_cast<unsigned char>(utf8[0]);
      const std::size_t cela = prvni < 0xE0 ? 2 : prvni < 0xF0 ? 3 : 4;
      if (utf8.size() < cela) return;
      // What a plain editor would not type: ill-formed text, a C1 control
      // and a mark.
      if (znaku_utf8(utf8) != 1 || dekoduj_utf8(utf8)[0] < 0xA0 ||
          sirka_znaku(dekoduj_utf8(utf8)[0]) == 0) {
        znamy = false;
        return;
      }
      text.insert(kurzor++, dekoduj_utf8(utf8));
      utf8.clear();
      return;
    }
    if (b >= 0x20 && b < 0x7F) {
      text.insert(kurzor++, 1, static_cast<char32_t>(b));
      return;
    }
    switch (b) {
      case 0x7F:
      case 0x08:
        if (kurzor > 0) text.erase(--kurzor, 1);
        break;
      case 0x04:
        if (kurzor < text.size()) text.erase(kurzor, 1);
        break;
      case 0x01:
        kurzor = 0;
        break;
      case 0x05:
        kurzor = text.size();
        break;
      case 0x02:
        if (kurzor > 0) --kurzor;
        break;
      case 0x06:
        if (kurzor < text.size()) ++kurzor;
        break;
      case '\r':
        po_cr = true;
        break;
      case '\t':
      case 0x0B:
      case 0x0E:  // Ctrl+N and Ctrl+P: the history
      case 0x10:
      case 0x12:  // Ctrl+R and Ctrl+S: a search
      case 0x13:
      case 0x14:
      case 0x15:
      case 0x17:
      case 0x18:  // Ctrl+X: the key after it means something else
      case 0x19:
      case 0x1B:
      case 0x1F:
        znamy = false;
        break;
      default:
        break;  // a control that changes nothing
    }
  }

  std::string odpoved(std::size_t znaku) const {
    std::string vysledek;
    for (std::size_t i = 0; i < znaku; ++i) pripoj_utf8(text[i], &vysledek);
    return vysledek;
  }
};

// The cursor's row shows the prompt and the line in one piece: each column
// as the columns of the whole row from some column on, a wide character cut
// at either edge as a space. The cursor is where it is in the line, the
// character under it drawn whole where the window has room for it, some of
// the text before it in sight, and the last column is left empty.
void over_radek(const Obrazovka& obrazovka, std::size_t sirka,
                const std::u32string& vyzva, const Editor& editor) {
  const std::string odpoved = editor.odpoved();
  const std::u32string cely = vyzva + dekoduj_utf8(odpoved);
  std::size_t znacek = 0;
  for (char32_t kod : cely) znacek += sirka_znaku(kod) == 0 ? 1 : 0;
  if (znacek > 64) return;  // a long run of marks is drawn in part
  constexpr std::size_t bez_konce = std::numeric_limits<std::size_t>::max();
  const Bunky vzor = rozlozeno(cely, bez_konce)[0];
  const std::size_t kurzor =
      rozlozeno(vyzva + dekoduj_utf8(std::string_view(odpoved).substr(
                            0, editor.kurzor())),
                bez_konce)[0]
          .size();
  const std::size_t sloupec = obrazovka.sloupec();
  const std::size_t okno = sirka > 1 ? sirka - 1 : 1;
  over(sloupec < okno, "the cursor stays within the row's columns");
  over(sloupec <= kurzor, "the cursor is no further right than in the line");
  const std::size_t od = kurzor - sloupec;
  const Bunky& radek = obrazovka.bunky(obrazovka.radek_kurzoru());
  // Where text is hidden beyond an edge of a row of 4 columns or more, a
  // sign there says so, never in the column of the cursor's character nor
  // over the step before it.
  const bool siroky = kurzor + 1 < vzor.size() && vzor[kurzor + 1].empty();
  const std::size_t pod_kurzorem = kurzor < vzor.size() ? (siroky ? 2 : 1) : 0;
  const bool znacky = okno >= 4;
  const std::size_t pred_kurzorem =
      kurzor >= 2 && vzor[kurzor - 1].empty() ? 2 : 1;
  const bool vlevo = znacky && od > 0 && sloupec >= 1 + pred_kurzorem;
  const bool vpravo =
      znacky && od + okno < vzor.size() && sloupec + pod_kurzorem < okno;
  if (vlevo) over(radek[0] == U"<", "a sign shows text hidden before the row");
  if (vpravo)
    over(radek[okno - 1] == U">", "a sign shows text hidden after the row");
  for (std::size_t j = 0; j < okno; ++j) {
    const std::size_t i = od + j;
    if ((j == 0 && vlevo) || (j + 1 == okno && vpravo)) continue;
    if (i >= vzor.size()) {
      over(radek[j] == U" ", "nothing is drawn past the line's end");
      continue;
    }
    // The row's edges are beside the signs.
    const std::size_t levy = vlevo ? 1 : 0;
    const std::size_t pravy = vpravo ? okno - 1 : okno;
    const bool uriznuty =
        (j == levy && vzor[i].empty()) ||
        (j + 1 == pravy && i + 1 < vzor.size() && vzor[i + 1].empty());
    if (uriznuty && radek[j] == U" ") continue;
    over(radek[j] == vzor[i], "the row shows the line as it is, in one piece");
  }
  if (sirka > 1) over(radek[sirka - 1] == U" ", "the last column stays empty");
  if (sirka >= 3 && kurzor < vzor.size())
    over(sloupec + (siroky ? 2 : 1) <= okno,
         "the character under the cursor is drawn whole");
  // Past the left edge the row jumps back: while the answer has text before
  // the cursor, some of it is on the row.
  if (sirka >= 5 && editor.kurzor() > 0)
    over(sloupec > 0, "some of the text before the cursor is in sight");
}

// After Enter, the rows from the one the answer was on show the prompt and
// the whole answer, as the terminal wraps it.
void over_odpoved(const Obrazovka& obrazovka, std::size_t sirka,
                  std::size_t prvni_radek, const std::u32string& vyzva,
                  const std::string& odpoved) {
  const std::vector<Bunky> vzor =
      rozlozeno(vyzva + dekoduj_utf8(odpoved), sirka);
  over(obrazovka.radek_kurzoru() == prvni_radek + vzor.size(),
       "the answer takes the rows it needs and the cursor the next");
  for (std::size_t i = 0; i < vzor.size(); ++i) {
    Bunky radek = obrazovka.bunky(prvni_radek + i);
    for (std::size_t j = vzor[i].size(); j < radek.size(); ++j)
      over(radek[j] == U" ", "nothing stays after the answer");
    radek.resize(vzor[i].size());
    over(radek == vzor[i], "the prompt and the answer stay on the screen");
  }
}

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
  // The first bytes set the window, whether the terminal inserts and
  // deletes characters, and how often the wait for more input runs out;
  // the rest is typed.
  Okno okno{1 + (data[0] | data[1] << 8) % 300, 1 + data[2] % 60};
  const bool vkladani_znaku = data[2] / 60 % 2 == 1;
  const std::size_t vyprsi_po = data[3] % 32;
  // From 24 on, the window is also resized now and then.
  const std::size_t zmena_po = vyprsi_po >= 24 ? (vyprsi_po - 23) * 13 : 0;
  // Ctrl+Y doubles a line that Ctrl+U then takes whole: past eight of them,
  // they are dropped, so that the line can't outgrow memory.
  std::string napsano(reinterpret_cast<const char*>(data) + 4, size - 4);
  std::size_t vlozeni = 0;
  napsano.erase(
      std::remove_if(napsano.begin(), napsano.end(),
                     [&](char c) { return c == 0x19 && ++vlozeni > 8; }),
      napsano.end());
  std::string_view klavesy(napsano);
  const std::vector<Polozka> polozky = jmena_na_disku(klavesy);
  const Vypis vypis = [&](const std::string&) { return polozky; };

  Editor editor;
  editor.nastav_domov("/home/\x1b[31m\xff");
  editor.nastav_vkladani_znaku(vkladani_znaku);
  Historie historie;
  auto sirka = static_cast<std::size_t>(okno.sirka);
  Obrazovka obrazovka(sirka);
  // What the editor wrote goes to the terminal, once checked.
  auto pis = [&] {
    const std::string napsano = editor.vydej_vystup();
    over(znaku_utf8(napsano) >= 0, "what is written is well-formed UTF-8");
    over(!ma_ridici(napsano, "\r\n\b\x1b"), "no control but the editor's own");
    // A listing's name wider than the window is written whole, wrapped.
    const bool zalamovat = obrazovka.zalamovat;
    if (napsano.find('\n') != std::string::npos) obrazovka.zalamovat = true;
    obrazovka.pis(napsano);
    obrazovka.zalamovat = zalamovat;
    if (!obrazovka.chyba.empty())
      std::fprintf(stderr, "the terminal saw: %s\n", obrazovka.chyba.c_str());
    over(obrazovka.chyba.empty(),
         "only the editor's own controls are written, within the row");
  };
  const std::string vyzva = "Zadejte jméno souboru: ";
  Vzor vzor;
  int otazka = 0;
  auto zacni = [&] {
    // File names at every other question, as at the file question.
    editor.zacni(vyzva, &historie, ++otazka % 2 == 0 ? vypis : Vypis{}, okno);
    // The rows of a question wider than its room come at once.
    pis();
    // The plain editor follows from a fresh start.
    vzor.zacni(!editor.ve_vlozeni() && !editor.ceka_na_sekvenci());
  };
  zacni();
  for (std::size_t i = 0; i < klavesy.size(); ++i) {
    const std::size_t radek_odpovedi = obrazovka.radek_kurzoru();
    const Editor::Udalost udalost = editor.vezmi(klavesy[i]);
    vzor.vezmi(static_cast<unsigned char>(klavesy[i]));
    if (vzor.znamy && vzor.utf8.empty() && udalost == Editor::Udalost::nic &&
        !editor.pta_se_na_vypis()) {
      over(editor.odpoved() == vzor.odpoved(vzor.text.size()),
           "the line is what the keys made it");
      over(editor.kurzor() == vzor.odpoved(vzor.kurzor).size(),
           "the cursor is where the keys put it");
    }
    if (udalost == Editor::Udalost::odpoved) {
      const std::string odpoved = editor.odpoved();
      over(znaku_utf8(odpoved) >= 0, "an answer is well-formed UTF-8");
      over(!ma_ridici(odpoved, "\t"), "an answer holds no control but tab");
      if (vzor.znamy)
        over(odpoved == vzor.odpoved(vzor.text.size()),
             "the answer is what the keys made it");
      // An answer wider than the window is left written whole, wrapped.
      obrazovka.zalamovat = true;
      pis();
      obrazovka.zalamovat = false;
      over_odpoved(obrazovka, sirka, radek_odpovedi, editor.vyzva_na_radku(),
                   odpoved);
      zacni();
    } else if (udalost == Editor::Udalost::konec_vstupu) {
      zacni();
    } else if (udalost == Editor::Udalost::pozastaveni) {
      editor.prekresli();
    }
    if (vyprsi_po > 0 && i % vyprsi_po == 0) {
      // Keys stop coming for a while: the row is brought up to date.
      if (editor.ceka_na_sekvenci()) editor.vyprselo();
      editor.dokresli();
      pis();
      if (!editor.pta_se_na_vypis() && !editor.hleda())
        over_radek(obrazovka, sirka, editor.vyzva_na_radku(), editor);
    }
    pis();
    // Now and then the window is resized, as a terminal may be at any
    // moment; the row is then drawn afresh on a row of its own.
    if (zmena_po > 0 && i % zmena_po == zmena_po - 1) {
      okno = {1 + static_cast<unsigned char>(klavesy[i]) % 300, okno.vyska};
      sirka = static_cast<std::size_t>(okno.sirka);
      obrazovka = Obrazovka(sirka);
      editor.zmen_okno(okno);
      pis();
    }
  }
  editor.dokresli();
  pis();
  return 0;
}
