#include "editor.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "obrazovka.h"

namespace {

struct Stav {
  std::string odpoved;
  std::size_t kurzor;
  Editor::Udalost udalost;
  std::string vystup;   // what the last key wrote
  std::string radek;    // what the cursor's row of the terminal shows
  std::size_t sloupec;  // where the cursor is on it
  std::string chyba;    // what the editor wrote that it must not
  std::vector<std::string> radky;  // every row of the terminal
};

// Edits an answer to `vyzva` in a window `sirka` wide and `vyska` high by the
// bytes `klavesy`, one at a time, up to the first event.
Stav edituj(const std::string& klavesy, int sirka = 80, Vypis vypis = {},
            int vyska = 24, const std::string& domov = "",
            const std::string& vyzva = "> ", bool vkladani_znaku = false) {
  Editor editor;
  editor.nastav_domov(domov);
  editor.nastav_vkladani_znaku(vkladani_znaku);
  Historie historie;
  Obrazovka obrazovka(static_cast<std::size_t>(sirka > 0 ? sirka : 80));
  editor.zacni(vyzva, &historie, std::move(vypis), {sirka, vyska});
  std::string vystup = editor.vydej_vystup();
  obrazovka.pis(vystup);
  Editor::Udalost udalost = Editor::Udalost::nic;
  for (char bajt : klavesy) {
    udalost = editor.vezmi(bajt);
    editor.dokresli();
    vystup = editor.vydej_vystup();
    // An answer wider than the window is left written whole, wrapped, and
    // so is a listing's name wider than the window.
    obrazovka.zalamovat = udalost == Editor::Udalost::odpoved ||
                          vystup.find('\n') != std::string::npos;
    obrazovka.pis(vystup);
    if (udalost != Editor::Udalost::nic) break;
  }
  std::vector<std::string> radky;
  for (std::size_t i = 0; i < obrazovka.radku(); ++i)
    radky.push_back(obrazovka.radek(i));
  return {editor.odpoved(),  editor.kurzor(),     udalost,         vystup,
          obrazovka.radek(), obrazovka.sloupec(), obrazovka.chyba, radky};
}

// The columns that `text`, well-formed UTF-8, takes on a terminal.
std::size_t sloupcu(const std::string& text) {
  Obrazovka obrazovka(1000);
  obrazovka.pis(text);
  return obrazovka.sloupec();
}

TEST(Editor, KeysEditTheLine) {
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
    std::size_t kurzor;  // in bytes
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Pripad pripady[] = {
      {"Evx\x1b[D\x1b[Da", "Eavx", 2},
      // Home in every form, then End in every form.
      {"abc\x1b[HX", "Xabc", 1},
      {"abc\x1bOHX", "Xabc", 1},
      {"abc\x1b[1~X", "Xabc", 1},
      {"abc\x1b[7~X", "Xabc", 1},
      {"abc\x01X", "Xabc", 1},
      {"abc\x01\x1b[FX", "abcX", 4},
      {"abc\x01\x1bOFX", "abcX", 4},
      {"abc\x01\x1b[4~X", "abcX", 4},
      {"abc\x01\x1b[8~X", "abcX", 4},
      {"abc\x01\x05X", "abcX", 4},
      {"abc\x1b[D\x1b[D\x1b[C", "abc", 2},
      {"abc\x1bOD\x02\x06", "abc", 2},
      {"abc\x1b[C", "abc", 3},
      // Backspace as DEL or ^H; Delete; Ctrl+D under the cursor.
      {"abc\x7f", "ab", 2},
      {"abc\x08", "ab", 2},
      {"abc\x01\x7f", "abc", 0},
      {"abc\x01\x1b[3~", "bc", 0},
      {"abc\x01\x04", "bc", 0},
      {"abc\x04", "abc", 3},
      // Ctrl+K, Ctrl+U, Ctrl+W, Alt+D, Alt+Backspace, and Ctrl+Y puts back
      // what the last of them took.
      {"abcdef\x1b[D\x1b[D\x0b", "abcd", 4},
      {"abcdef\x1b[D\x1b[D\x15", "ef", 0},
      {"jan zizka  \x17", "jan ", 4},
      {"jan zizka\x17\x17", "", 0},
      {"\x1b[200~a\tb\x1b[201~\x17\x01", "a\t", 0},  // a tab ends a word
      {"jan zizka novak\x01\x1b"
       "d",
       " zizka novak", 0},
      {"jan zizka novak\x1b\x7f", "jan zizka ", 10},
      {"jan zizka\x1b\x08", "jan ", 4},
      // Over what is no word, to the line's start.
      {"/\x1b\x7f", "", 0},
      {" \x17", "", 0},
      {"abcdef\x1b[D\x1b[D\x0b\x01\x19", "efabcd", 2},
      {"abc def\x15\x19\x19", "abc defabc def", 14},
      {"jan zizka\x17\x01\x19", "zizkajan ", 5},
      {"jan zizka\x01\x1b"
       "d\x05\x19",
       " zizkajan", 9},
      {"abc\x19", "abc", 3},
      // Kills one right after another gather into one entry; any other key,
      // Backspace and Ctrl+Y too, ends the gathering. A kill of nothing
      // leaves the entry.
      {"jan zizka\x17\x17\x19", "jan zizka", 9},
      {"abc def\x1b[D\x1b[D\x0b\x15\x19", "abc def", 7},
      {"jan zizka novak\x01\x1b"
       "d\x1b"
       "d\x19",
       "jan zizka novak", 9},
      {"ab cd ef\x1b\x7f\x15\x19", "ab cd ef", 8},
      {"jan zizka\x17\x02\x17\x19", "jan ", 3},
      {"abc def\x17\x7f\x17\x19", "abc", 3},
      {"ab cd\x17\x19\x17\x19", "ab cd", 5},
      {"abc\x15\x0b\x19", "abc", 3},
      {"abc\x15x\x0b\x19", "xabc", 4},
      // Ctrl+T drags the character before the cursor over the one at it;
      // at the end of the line the two before it swap; at its start
      // nothing changes.
      {"abc\x14", "acb", 3},
      {"abcd\x1b[D\x1b[D\x14", "acbd", 3},
      {"abcd\x01\x06\x14", "bacd", 2},
      {"abcd\x01\x14", "abcd", 0},
      {"ab\xE6\x97\xA5\x1b[D\x14",
       "a\xE6\x97\xA5"
       "b",
       5},
      {"ae\xCC\x81\x14",
       "e\xCC\x81"
       "a",
       4},
      {"a\x14", "a", 1},
      {"a\x14\x1f", "", 0},  // nothing swapped, nothing to undo
      // Ctrl+_ undoes the last change: typing by groups, a paste whole.
      {"abc\x1f", "", 0},
      {"abc\x7f\x1f", "abc", 3},
      {"abc def\x17\x1f", "abc def", 7},
      {"abc\x1b[D\x15\x1f", "abc", 2},
      {"abc\x14\x1f", "abc", 3},
      {"abc\x1f\x1f", "", 0},
      {std::string(25, 'a') + "\x1f", std::string(20, 'a'), 20},
      // A mark typed is undone with the letter it follows, group or no
      // group; a character of no width goes with the change it came in,
      // and each paste is a change of its own.
      {std::string(19, 'a') + "e\xCC\x81\x1f", "", 0},
      {"x\x1b[200~hello\x1b[201~\x1f", "x", 1},
      {"\x1b[200~Jan\x1b[201~\x1b[200~ Nov\xC3\xA1k\x1b[201~\x1f", "Jan", 3},
      {"\x1b[200~e\x1b[201~\xCC\x81\x1f", "e", 1},
      {"a\x1b[200~\xE2\x80\x8Bhello\x1b[201~\x1f", "a", 1},
      {"\x1b[200~Eva\x1b[201~\xE2\x80\x8Bx\x1f", "Eva", 3},
      {"ab\x17\x19\xE2\x80\x8Dx\x1f", "ab", 2},
      // Where a key deleted nothing, there is nothing to undo; undo puts the
      // cursor back where it was.
      {"ab\x1b[3~\x1f", "", 0},
      {"ab\x01\x7f\x1f", "", 0},
      {"abc\x01\x1b[3~\x1f", "abc", 0},
      {"abc\x1b[D\x1b[D\x0b\x1f", "abc", 1},
      // A cut of nothing is no change: Ctrl+_ then undoes the typing.
      {"ab\x01\x15\x1fZ", "Z", 1},
      {"ab\x0b\x1fZ", "Z", 1},
      // Words: Ctrl+Left/Right and Alt+B/F.
      {"jan zizka novak\x1b[1;5D", "jan zizka novak", 10},
      {"jan zizka novak\x1b"
       "b\x1b"
       "b",
       "jan zizka novak", 4},
      {"jan zizka novak\x01\x1b[1;5C", "jan zizka novak", 3},
      {"jan zizka novak\x01\x1b"
       "f\x1b"
       "f",
       "jan zizka novak", 9},
      // At the line's end, or with only blanks after the cursor, there is
      // no word to go to or to kill: the cursor stays at the end.
      {"Eva\x1b"
       "f",
       "Eva", 3},
      {"ab  \x1b[D\x1b[D\x1b[1;5C", "ab  ", 4},
      {"ab  \x1b[D\x1b[D\x1b"
       "d",
       "ab", 2},
      // Shift with an arrow moves by a character, as without it.
      {"ab cd\x01\x1b[1;2CZ", "aZb cd", 2},
      {"ab cd\x1b[1;2DZ", "ab cZd", 5},
      // A word is letters and digits, with the marks that follow them;
      // everything else, an emoji, a dash, quotes, a no-break space, parts
      // words. Ctrl+W goes back to a space.
      {"Eva\xF0\x9F\x98\x80Nov\xC3\xA1kov\xC3\xA1\x1b"
       "b",
       "Eva\xF0\x9F\x98\x80Nov\xC3\xA1kov\xC3\xA1", 7},
      {"a\xE2\x80\x93"
       "b\x1b"
       "b",
       "a\xE2\x80\x93"
       "b",
       4},
      {"\xE2\x80\x9E"
       "Eva\xE2\x80\x9C\x01\x1b"
       "f",
       "\xE2\x80\x9E"
       "Eva\xE2\x80\x9C",
       6},
      {"Eva\xC2\xA0Nov\xC3\xA1k\x01\x1b"
       "d",
       "\xC2\xA0Nov\xC3\xA1k", 0},
      {"Eva\xE2\x80\x93"
       "Ada\x1b\x7f",
       "Eva\xE2\x80\x93", 6},
      {"Nova\xCC\x81k\x1b"
       "b",
       "Nova\xCC\x81k", 0},
      {"ab9cd\x1b"
       "b",
       "ab9cd", 0},
      {"\xCC\x80"
       "ab cd\x01\x1b"
       "f",
       "\xCC\x80"
       "ab cd",
       4},
      // Typed before a mark at the line's start, a letter takes it.
      {"\xCC\x80 ab cd\x01"
       "e\x1b"
       "f",
       "e\xCC\x80 ab cd", 3},
      {"\xE0\xA4\x95\xE0\xA4\xBF a\x01\x1b"
       "f",
       "\xE0\xA4\x95\xE0\xA4\xBF a", 6},
      {"Eva\xF0\x9F\x98\x80"
       "Ada\x17",
       "", 0},
      // Keys the editor does not know are read whole and do nothing; so is
      // Alt with any letter.
      {"ab\x1b[15~c", "abc", 3},
      {"ab\x1b[1;2Pc", "abc", 3},
      {"a\x1bOPb", "ab", 2},
      {"a\x1bxb", "ab", 2},
      {"a\x1b\xC5\xA1"
       "b",
       "ab", 2},
      {"a\x1b\xE6\x97\xA5"
       "b",
       "ab", 2},
      // Alt with a byte that begins no character takes that byte alone: a
      // stray continuation byte after it is text.
      {"a\x1b\xFF\xA1"
       "b",
       "a" + fffd + "b", 5},
      // No control goes into the line; a typed tab without completion
      // neither.
      {"a\x07\x0e\x10\x1e\tb", "ab", 2},
      // Wide and combining characters are one step each.
      {"\xE6\x97\xA5\xE6\x9C\xAC\x1b[D", "\xE6\x97\xA5\xE6\x9C\xAC", 3},
      {"e\xCC\x81x\x1b[D\x1b[D", "e\xCC\x81x", 0},
      {"ae\xCC\x81\x7f", "a", 1},
      {"ae\xCC\x81\x1b[D\x1b[3~", "a", 1},
      // A character of no column, as an isolate pasted around a name, goes
      // with the one before it.
      {"a\xE2\x81\xA6\x7f", "", 0},
      {"\xE2\x81\xA8"
       "Jan\xE2\x81\xA9x\x1b[D\x1b[D",
       "\xE2\x81\xA8"
       "Jan\xE2\x81\xA9x",
       5},
      // Letters of two, three and four bytes typed, each shown as it
      // comes whole.
      {"\xC2\xA7\xC2\xB0\xC2\xAB\xC2\xBB\xC2\xA9",
       "\xC2\xA7\xC2\xB0\xC2\xAB\xC2\xBB\xC2\xA9", 10},
      {"\xE0\xB8\x81\xE0\xA4\x95", "\xE0\xB8\x81\xE0\xA4\x95", 6},
      {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80", 5},
      // A mark taken away goes from the screen too.
      {"\xCC\x81\x7f", "", 0},
      // Ill-formed UTF-8 becomes U+FFFD.
      {"a\xC5"
       "b",
       "a" + fffd + "b", 5},
      {"a\xE2\x82"
       "b",
       "a" + fffd + "b", 5},
      {"\xFF\xC0\xAF", fffd + fffd + fffd, 9},
      // Pasted text is text: its tab stays, its other controls and escape
      // sequences are U+FFFD and text, never keys.
      {"\x1b[200~a\tb\x01\x7f\x1b[201~\x01X", "Xa\tb" + fffd + fffd, 1},
      {"\x1b[200~abc\x1b[DX\x1b[201~", "abc" + fffd + "[DX", 9},
      {"\x1b[200~a\x1b\x1b[201~b", "a" + fffd + "b", 5},
      {"\x1b[200~\xC5\xBD\x1b[201~", "\xC5\xBD", 2},
      // Characters of no width at the line's start go with the character
      // after them.
      {"\xE2\x80\x8B"
       "abc\x01\x1b[CX",
       "\xE2\x80\x8B"
       "aXbc",
       5},
      {"\xE2\x80\x8B\xE2\x80\x8B"
       "ab\x1b[D\x1b[DX",
       "X\xE2\x80\x8B\xE2\x80\x8B"
       "ab",
       1},
      {"\xE2\x80\x8B"
       "ab\x1b[D\x7f",
       "b", 0},
      // The rows below give what bash's read -e answers to the same keys.
      // Alt+T swaps the words at and before the cursor, as far as the
      // cursor; with no word before it, nothing.
      {"ab cd\x1bt", "cd ab", 5},
      {"ab cd \x1bt", "cd  ab", 6},
      {"ab cd\x1bt\x1bt", "ab cd", 5},
      {"ab cd\x01\x1bt", "ab cd", 0},
      {" ab\x01\x1bt", " ab", 0},
      {"ab cd\x01\x1b"
       "f\x1bt",
       "cd ab", 5},
      // A ring of kills: Alt+Y right after a yank puts the older kill in
      // its place, and after the oldest the newest again; elsewhere it does
      // nothing.
      {"ab\x15"
       "cd\x15\x19\x1by",
       "ab", 2},
      {"ab\x15"
       "cd\x15\x19\x1by\x1by",
       "cd", 2},
      {"ab\x15"
       "cd\x15"
       "ef\x15\x19\x1by\x1by\x1by",
       "ef", 2},
      {"ab\x15"
       "cd\x15\x1by",
       "", 0},
      // The ring holds ten: of eleven kills, ten times Alt+Y comes round
      // to the newest.
      {"a\x15"
       "b\x15"
       "c\x15"
       "d\x15"
       "e\x15"
       "f\x15"
       "g\x15"
       "h\x15"
       "i\x15"
       "j\x15"
       "k\x15\x19\x1by\x1by\x1by\x1by\x1by\x1by\x1by\x1by\x1by\x1by",
       "k", 1},
      {"ab\x15"
       "cd\x15\x19x\x1by",
       "cdx", 3},
      {"ab\x15"
       "cd\x15\x19\x1by\x1f",
       "", 0},
      // Alt+C, Alt+U, Alt+L from the cursor to the word's end, Czech
      // letters as any, a mark with its letter.
      {"abc def\x1b[D\x1b[D\x1b"
       "c\x1b"
       "c",
       "abc dEf", 7},
      {"abc-def\x01\x1bu", "ABC-def", 3},
      {"ABC\x01\x1bl", "abc", 3},
      {"\xC5\xA1\xC3\xA1rka nov\xC3\xA1kov\xC3\xA1\x01\x1b"
       "c\x1b"
       "c",
       "\xC5\xA0\xC3\xA1rka Nov\xC3\xA1kov\xC3\xA1", 18},
      {"\xC4\x9B\xC5\xA1\xC4\x8D\xC5\x99\xC5\xBE\xC3\xBD\xC3\xA1\xC3\xAD\xC3"
       "\xA9\xC5\xAF\xC3\xBA\xC4\x8F\xC5\xA5\xC5\x88\x01\x1bu",
       "\xC4\x9A\xC5\xA0\xC4\x8C\xC5\x98\xC5\xBD\xC3\x9D\xC3\x81\xC3\x8D\xC3"
       "\x89\xC5\xAE\xC3\x9A\xC4\x8E\xC5\xA4\xC5\x87",
       28},
      {"\xC5\xAE\xC4\x8E\x01\x1bl", "\xC5\xAF\xC4\x8F", 4},
      {"s\xCC\x8C"
       "arka\x01\x1b"
       "c",
       "S\xCC\x8C"
       "arka",
       7},
      // Ctrl+X is a prefix: Ctrl+X Ctrl+U undoes, and what it does not bind
      // does nothing.
      {"abc def\x7f\x18\x15", "abc def", 7},
      {"abc\x18"
       "a",
       "abc", 3},
      {"abc\x18\x1b[D", "abc", 3},
      // Two Escapes are Alt with Escape, which does nothing; no key after
      // them is lost.
      {"ab cd\x1b\x1bX", "ab cdX", 6},
      // Ctrl+Delete kills the word after the cursor; rxvt's Ctrl and Alt
      // with arrows move by words.
      {"ab cd\x01\x1b[3;5~", " cd", 0},
      {"ab cd\x01\x1b[3;5~\x05\x19", " cdab", 5},
      {"ab cd\x1bOdX", "ab Xcd", 4},
      {"ab cd\x01\x1bOcX", "abX cd", 3},
      {"ab cd\x1b\x1b[DX", "ab Xcd", 4},
      // Escape as a console sends it, a key of its own, clears the line;
      // Ctrl+_ brings it back.
      {"abc def\x1b[27uxyz", "xyz", 3},
      {"abc\x1b[27u\x1f", "abc", 3},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy);
    EXPECT_EQ(stav.udalost, Editor::Udalost::nic) << pripad.klavesy;
    EXPECT_EQ(stav.odpoved, pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.kurzor, pripad.kurzor)
        << "keys \"" << pripad.klavesy << "\"";
    // The row shows the prompt and the line, a tab as a space, with the
    // cursor where it is in the line.
    std::string ukazano = "> " + pripad.odpoved;
    std::replace(ukazano.begin(), ukazano.end(), '\t', ' ');
    while (ukazano.back() == ' ') ukazano.pop_back();
    EXPECT_EQ(stav.radek, ukazano) << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.sloupec,
              sloupcu("> " + pripad.odpoved.substr(0, pripad.kurzor)))
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.chyba, "") << "keys \"" << pripad.klavesy << "\"";
  }
}

// A screen reader speaks what is written: a key writes only what it changes
// on the row.
TEST(Editor, WritesOnlyWhatChanged) {
  struct Pripad {
    std::string klavesy;
    std::string vystup;  // what the last key wrote
    int sirka = 80;
  };
  const Pripad pripady[] = {
      {"E", "E"},
      {"Ev", "v"},
      {"Eva Nov\xC3\xA1", "\xC3\xA1"},
      {"Eva\x1b[D", "\b"},
      {"Eva\x1b[D\x1b[C", "\x1b[C"},
      {"Eva\x01", "\b\b\b"},
      {"Eva Novakova\x01", "\x1b[12D"},
      {"Eva\x01\x05", "\x1b[3C"},
      {"\xE6\x97\xA5\x1b[D", "\b\b"},
      // What is left of a row goes by an erase, never by spaces a reader
      // may speak.
      {"Eva\x7f", "\b\x1b[K"},
      {"Eva\x1b[D\x1b[Dx", "xva\b\b"},
      {"Exva\x1b[D\x1b[D\x7f", "\bva\x1b[K\b\b"},
      {"Eva Novak\x01\x1b[C\x1b[C\x1b[C\x0b", "\x1b[K"},
      {"Eva\x01\x1b[3~", "va\x1b[K\b\b"},
      {"Eva\x15", "\b\b\b\x1b[K"},
      // The shortest move: backspaces, a move left, or from the row's start.
      {"Evan\x01", "\b\b\b\b"},
      {"Evana\x01", "\x1b[5D"},
      {std::string(120, 'a') + "\x01", "\r\x1b[2C", 200},
      // Enter at the end of a line that the row shows whole is a new row.
      {std::string(55, 'a') + "\r", "\r\n"},
      {std::string(76, 'a') + "\r", "\r\n"},
      {std::string(77, 'a') + "\r",
       "\r\x1b[J> " + std::string(77, 'a') + "\r\n"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(edituj(pripad.klavesy, pripad.sirka).vystup, pripad.vystup)
        << "keys \"" << pripad.klavesy << "\" in " << pripad.sirka
        << " columns";
  }
  // To the first column after a prompt of one: a return and one right.
  EXPECT_EQ(edituj(std::string(20, 'a') + "\x01", 80, {}, 24, "", ">").vystup,
            "\r\x1b[C");
  // Once drawn again, as after fg, the row is known: a key writes itself.
  Editor editor;
  editor.zacni("> ", nullptr, {}, {80, 24});
  for (char bajt : std::string("Ev")) editor.vezmi(bajt);
  editor.dokresli();
  editor.prekresli();
  editor.vydej_vystup();  // what is on the screen already
  editor.vezmi('a');
  editor.dokresli();
  EXPECT_EQ(editor.vydej_vystup(), "a");
}

// Where the terminal inserts and deletes characters, a change in the
// middle of the line is just that: what follows it is not written again,
// so the bytes do not grow with the line, and are no more than readline's.
TEST(Editor, WritesAChangeWithinTheLineAsInsertOrDelete) {
  struct Pripad {
    std::string klavesy;
    std::string vystup;  // what the last key wrote
  };
  const std::string jmeno =
      "Jan Nov\xC3\xA1k z Lhoty u Brna\x01\x1b"
      "f";
  const Pripad pripady[] = {
      {jmeno + "x", "\x1b[@x"},  // readline: ESC[1@x
      {jmeno + "\x7f", "\b\x1b[P"},
      {jmeno + "\x1b[3~", "\x1b[P"},
      {jmeno + "\x17", "\b\b\b\x1b[3P"},
      // A wide character is two cells, a letter with its mark one.
      {"a\xE6\x97\xA5"
       "b\x01\x1b[Cx",
       "\x1b[@x"},
      {"a\xE6\x97\xA5"
       "b\x01\x1b[C\x1b[3~",
       "\x1b[2P"},
      {"e\xCC\x81x\x01\x1b[3~", "\x1b[P"},
      // The same text changed in place is written over; the end of the line
      // goes by an erase, as without insert and delete.
      {"abc\x01\x1b[C\x14", "\bba"},
      {"abc\x7f", "\b\x1b[K"},
      // A letter changed under its mark is written again with it.
      {"xa\xCC\x88\x01\x1b[C\x1bu", "A\xCC\x88"},
      // Undo puts the cursor back where it was, before what came back.
      {"abc def\x01\x1b"
       "d\x1f",
       "\x1b[3@abc\b\b\b"},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy, 80, {}, 24, "", "> ", true);
    EXPECT_EQ(stav.vystup, pripad.vystup)
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.radek, "> " + stav.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.sloupec, sloupcu("> " + stav.odpoved.substr(0, stav.kurzor)))
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.chyba, "") << "keys \"" << pripad.klavesy << "\"";
  }
  // Keys that come together are drawn once: a wide character taken and a
  // letter typed in its place split no wide character on the way.
  {
    Editor editor;
    editor.nastav_vkladani_znaku(true);
    Obrazovka obrazovka(80);
    editor.zacni("> ", nullptr, {}, {80, 24});
    for (char bajt : std::string("a \xE6\x9C\xAC"
                                 "b\x1b[D")) {
      editor.vezmi(bajt);
      editor.dokresli();
      obrazovka.pis(editor.vydej_vystup());
    }
    for (char bajt : std::string("\x17v")) editor.vezmi(bajt);
    editor.dokresli();
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.radek(), "> a vb");
    EXPECT_EQ(obrazovka.chyba, "");
  }
  // The bytes of each key are the same with 10 characters after the cursor
  // as with 60, in 100 columns.
  for (const std::string klavesa : {"y", "\x7f", "\x1b[3~", "\x17"}) {
    std::vector<std::string> vystupy;
    for (std::size_t za : {10, 60}) {
      const std::string klavesy = "ab cd " + std::string(za, 'x') +
                                  "\x01\x1b"
                                  "f\x1b"
                                  "f" +
                                  klavesa;
      Stav stav = edituj(klavesy, 100, {}, 24, "", "> ", true);
      EXPECT_EQ(stav.radek, "> " + stav.odpoved) << za << " after the cursor";
      EXPECT_EQ(stav.chyba, "") << za << " after the cursor";
      vystupy.push_back(stav.vystup);
    }
    EXPECT_EQ(vystupy[0], vystupy[1]) << "key \"" << klavesa << "\"";
    EXPECT_LE(vystupy[0].size(), 7u) << "key \"" << klavesa << "\"";
  }
}

TEST(Editor, KeysThatEndTheAnswer) {
  struct Pripad {
    std::string klavesy;
    Editor::Udalost udalost;
    std::string odpoved;
  };
  using U = Editor::Udalost;
  const Pripad pripady[] = {
      {"abc\r", U::odpoved, "abc"},     {"abc\n", U::odpoved, "abc"},
      {"\r", U::odpoved, ""},           {"\x04", U::konec_vstupu, ""},
      {"ab\x03", U::preruseni, "ab"},   {"ab\x1c", U::ukonceni, "ab"},
      {"ab\x1a", U::pozastaveni, "ab"},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy);
    EXPECT_EQ(stav.udalost, pripad.udalost)
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.odpoved, pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
  // Enter leaves the row as it is and starts a new one; a row scrolled
  // sideways shows the prompt and the whole answer, as the terminal wraps
  // it.
  EXPECT_EQ(edituj("Eva\r").vystup, "\r\n");
  EXPECT_EQ(edituj("Eva\x1b[D\r").vystup, "\r\n");
  EXPECT_EQ(edituj("abcdefghijkl\x01\r", 10).vystup,
            "\r\x1b[J> abcdefghijkl\r\n");
  EXPECT_EQ(edituj("ab\x1b\r").udalost, U::odpoved) << "Escape, Enter";
}

// Enter leaves the prompt and the whole answer on the screen and so in the
// scrollback, wherever the answer ends at the window's right edge.
TEST(Editor, EnterLeavesTheWholeAnswer) {
  struct Pripad {
    std::string klavesy;
    int sirka;
    std::vector<std::string> radky;
  };
  const Pripad pripady[] = {
      {"Eva", 80, {"> Eva", ""}},
      {"aaaaa", 8, {"> aaaaa", ""}},
      {"aaaaaa", 8, {"> aaaaaa", ""}},
      {"aaaaaaaaaaaaaa", 8, {"> aaaaaa", "aaaaaaaa", ""}},
      {"aaaa\xE4\xB8\xAD", 8, {"> aaaa\xE4\xB8\xAD", ""}},
      // A wide character that does not fit the last column goes to the next
      // row, so that the next row's end is where the answer ends.
      {"aaaaa\xE4\xB8\xAD", 8, {"> aaaaa", "\xE4\xB8\xAD", ""}},
      {"aaaaa\xE4\xB8\xAD"
       "aaaaaa",
       8,
       {"> aaaaa",
        "\xE4\xB8\xAD"
        "aaaaaa",
        ""}},
      {"\x1b[200~ab\tc\x1b[201~", 5, {"> ab", "c", ""}},
      {"a", 1, {">", "", "a", ""}},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy + "\r", pripad.sirka);
    const std::string co = "keys \"" + pripad.klavesy + "\" in " +
                           std::to_string(pripad.sirka) + " columns";
    EXPECT_EQ(stav.radky, pripad.radky) << co;
    EXPECT_EQ(stav.chyba, "") << co;
  }
}

// Answers one question after another from `klavesy`, with one history.
std::vector<std::string> odpovedi(const std::string& klavesy,
                                  Historie* historie) {
  Editor editor;
  std::vector<std::string> vysledek;
  editor.zacni("> ", historie, {}, {80, 24});
  for (char bajt : klavesy) {
    if (editor.vezmi(bajt) == Editor::Udalost::odpoved) {
      vysledek.push_back(editor.odpoved());
      editor.zacni("> ", historie, {}, {80, 24});
    }
  }
  vysledek.push_back(editor.odpoved());  // the line not yet ended
  return vysledek;
}

TEST(Editor, LinesOneAfterAnother) {
  using Radky = std::vector<std::string>;
  Historie historie;
  EXPECT_EQ(odpovedi("a\r\nb\r", &historie), (Radky{"a", "b", ""}));
  // Nothing of one answer is undone at the next.
  EXPECT_EQ(odpovedi("abc\x17\r\x1fx", &historie), (Radky{"", "x"}));
  // After any answer ended by CR, a pasted block with LF line ends answers
  // a question a line.
  EXPECT_EQ(odpovedi("a\r\x1b[200~b\nc\nd\n\x1b[201~", &historie),
            (Radky{"a", "b", "c", "d", ""}));
  // A pasted block answers as many questions as it has lines.
  EXPECT_EQ(odpovedi("\x1b[200~Eva\nano\r\nx\x1b[201~", &historie),
            (Radky{"Eva", "ano", "x"}));
  // An Escape is Alt with the next key however long it takes, as in
  // readline; only a sequence's rest is waited for.
  Editor editor;
  editor.zacni("> ", nullptr, {}, {80, 24});
  editor.vezmi('a');
  editor.vezmi('\x1b');
  EXPECT_TRUE(editor.ceka_na_sekvenci());
  editor.vyprselo();
  EXPECT_FALSE(editor.ceka_na_sekvenci());
  editor.vezmi('b');
  editor.vezmi('X');
  EXPECT_EQ(editor.odpoved(), "Xa") << "Escape, a pause, b";
  // The rest of a character is waited for however long it takes.
  editor.zacni("> ", nullptr, {}, {80, 24});
  for (const std::string kus : {"a\xC3", "\xA1\x1b\xC3", "\xA1"}) {
    for (char bajt : kus) editor.vezmi(bajt);
    EXPECT_FALSE(editor.ceka_na_sekvenci()) << kus;
    editor.vyprselo();
  }
  EXPECT_EQ(editor.odpoved(), "a\xC3\xA1") << "then Alt with a letter";
  // An Escape within a paste may begin its end: it waits as an Escape
  // does, and a paste that ended leaves nothing to wait for.
  editor.zacni("> ", nullptr, {}, {80, 24});
  for (char bajt : std::string("\x1b[200~a\x1b")) editor.vezmi(bajt);
  EXPECT_TRUE(editor.ceka_na_sekvenci()) << "an Escape pasted";
  for (char bajt : std::string("[201~")) editor.vezmi(bajt);
  EXPECT_FALSE(editor.ceka_na_sekvenci()) << "the paste's end";
  editor.vyprselo();
  EXPECT_EQ(editor.odpoved(), "a") << "the paste's end and a pause";
  // A paste whose end never comes ends when waited for; keys act again.
  editor.zacni("> ", nullptr, {}, {80, 24});
  for (char bajt : std::string("\x1b[200~a\tb\x1b[D")) editor.vezmi(bajt);
  EXPECT_TRUE(editor.ve_vlozeni());
  editor.vyprselo();
  EXPECT_FALSE(editor.ve_vlozeni());
  for (char bajt : std::string("\x1b[DX")) editor.vezmi(bajt);
  EXPECT_EQ(editor.odpoved(), "a\tb\xEF\xBF\xBD[XD");
}

// The next question begins on a row of its own, drawn from its first
// column, whatever the answer before left of the row and its scrolling.
TEST(Editor, EachQuestionIsDrawnAfresh) {
  for (const std::string prvni : {"Eva", "abcdefghijklmnop"}) {
    Editor editor;
    Obrazovka obrazovka(10);
    editor.zacni("> ", nullptr, {}, {10, 24});
    for (char bajt : prvni + "\r") {
      editor.vezmi(bajt);
      editor.dokresli();
    }
    // The answer is left written whole, wrapped.
    obrazovka.zalamovat = true;
    obrazovka.pis(editor.vydej_vystup());
    obrazovka.zalamovat = false;
    editor.zacni("> ", nullptr, {}, {10, 24});
    editor.vezmi('x');
    editor.dokresli();
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.chyba, "") << "after \"" << prvni << "\"";
    EXPECT_EQ(obrazovka.radek(), "> x") << "after \"" << prvni << "\"";
    EXPECT_EQ(obrazovka.sloupec(), 3u) << "after \"" << prvni << "\"";
  }
}

TEST(Editor, HistoryRecallsEarlierAnswers) {
  using Radky = std::vector<std::string>;
  Historie historie;
  odpovedi("Eva\r\rEva\rAda\r", &historie);
  // Empty answers and repeats of the one before are not kept.
  EXPECT_EQ(historie, (Radky{"Eva", "Ada"}));
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
  };
  const Pripad pripady[] = {
      {"\x1b[A", "Ada"},
      {"\x1b[A\x1b[A\x1b[A", "Eva"},
      {"\x1bOA\x1bOA\x1bOB", "Ada"},
      {"Ja\x1b[A\x1b[B", "Ja"},  // Down past the newest: the line begun
      {"\x1b[B", ""},
      {"\x1b[AX", "AdaX"},
      // An answer recalled and edited stays edited while it is looked past,
      {"\x1b[AX\x1b[A\x1b[B", "AdaX"},
      {"Ja\x1b[A\x1b[A\x1b[B\x1b[B", "Ja"},
      // and the history keeps what was answered.
      {"\x1b[AX\x1b[A\r\x1b[A\x1b[A", "Ada"},
      // Each line keeps its changes to undo while the question is asked.
      {"Jan Zizka Novak\r\x1b[A\x01\x1b"
       "f\x1b"
       "f\x17\x1b[B\x1b[A\x1f",
       "Jan Zizka Novak"},
      {"Ja\x1b[A\x1b[B\x1f", ""},
      // A line come back to has the cursor at its end, wherever it was left.
      {"xy\x1b[D\x1b[A\x1b[BZ", "xyZ"},
      // As bash's read -e: Ctrl+P and Ctrl+N as Up and Down, Alt+< and
      // Alt+> to the oldest and to the line begun, Alt+R takes the line
      // back to what it was when it came.
      {"\x10", "Ada"},
      {"ab\x10\x10\x0e", "Ada"},
      {"ab\x1b<", "Eva"},
      {"ab\x1b<\x1b>", "ab"},
      {"\x1b[AX\x1br", "Ada"},
      {"abc\x1b[DX\x1br", ""},
  };
  for (const Pripad& pripad : pripady) {
    Historie kopie = historie;
    EXPECT_EQ(odpovedi(pripad.klavesy, &kopie).back(), pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
}

// Alt+. and Alt+_ put in the last word of an earlier answer, as bash's
// read -e: again at once, the one before's in its place.
TEST(Editor, AltDotPutsInTheLastWordOfAnEarlierAnswer) {
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
  };
  const Pripad pripady[] = {
      {"\x1b.", "Kos"},
      {"\x1b.\x1b.", "Novak"},
      {"x\x1b_", "xKos"},
      {"\x1b.x\x1b.", "KosxKos"},
      {"\x1b.\x1b.\x1f", ""},
      // Past the oldest, the word put in last stays (bash takes it away).
      {"\x1b.\x1b.\x1b.", "Novak"},
  };
  for (const Pripad& pripad : pripady) {
    Historie historie{"Jan Novak", "Ada Kos  "};
    EXPECT_EQ(odpovedi(pripad.klavesy, &historie).back(), pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
}

// Ctrl+R and Ctrl+S search the question's answers as bash's read -e does:
// the answers given are those bash gave to the same keys.
TEST(Editor, CtrlRSearchesTheAnswers) {
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
  };
  const Pripad pripady[] = {
      {"\x12No\r", "Eva Novakova"},
      {"\x12No\x12\r", "Jan Novak"},
      {"\x12No\x12\x12\r", "Jan Novak"},  // nothing older: it stays
      {"xy\x12No\x07", "xy"},             // Ctrl+G: the line as it was
      {"\x12Ko\x1b[DZ", "AdaZ Kos"},      // another key ends it, and acts
      {"\x12No\x05X", "Eva NovakovaX"},
      {"\x12zz\r", ""},
      // Within an answer, then in older ones.
      {"\x12"
       "a\x1b[CX",
       "AdaX Kos"},
      {"\x12"
       "a\x12\x12\x1b[CX",
       "Eva NovaXkova"},
      // Backspace takes back a character; the answer found stays.
      {"\x12No\x7f\x7f"
       "A\r",
       "Eva Novakova"},
      {"\x12No\x12\x7f\x1b[CX", "Jan NXovak"},
      {"\x12Nox\x7f\x12\r", "Jan Novak"},
      // Ctrl+S turns forth, from the answer found.
      {"\x12No\x12\x13\r", "Jan Novak"},
      {"\x12No\x12\x13\x13\r", "Eva Novakova"},
      {"ab\x13Ja\r", "ab"},
      // The console's Escape key ends the search, the answer found kept.
      {"\x12Ko\x1b[27uZ\r", "Ada ZKos"},
  };
  for (const Pripad& pripad : pripady) {
    Historie historie{"Jan Novak", "Eva Novakova", "Ada Kos"};
    EXPECT_EQ(odpovedi(pripad.klavesy, &historie).front(), pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
  // The row shows the search's prompt and the answer found, the cursor
  // where what is sought begins; after it, the question's own again.
  struct Radek {
    std::string klavesy;
    std::string radek;
    std::size_t sloupec;
  };
  const Radek radky[] = {
      {"xy\x12", "(hledání zpět)„“: xy", 20},
      {"\x12No", "(hledání zpět)„No“: Eva Novakova", 24},
      {"\x12Nox", "(nenalezeno, hledání zpět)„Nox“: Eva Novakova", 37},
      {"\x12Nox\x7f", "(hledání zpět)„No“: Eva Novakova", 24},
      {"\x13", "(hledání vpřed)„“:", 19},
      {"xy\x12No\x07", "> xy", 4},
      {"\x12No\x1b[C", "> Eva Novakova", 7},
  };
  for (const Radek& radek : radky) {
    Editor editor;
    Historie historie{"Jan Novak", "Eva Novakova", "Ada Kos"};
    Obrazovka obrazovka(80);
    editor.zacni("> ", &historie, {}, {80, 24});
    for (char bajt : radek.klavesy) {
      editor.vezmi(bajt);
      editor.dokresli();
      obrazovka.pis(editor.vydej_vystup());
    }
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.radek(), radek.radek)
        << "keys \"" << radek.klavesy << "\"";
    EXPECT_EQ(obrazovka.sloupec(), radek.sloupec)
        << "keys \"" << radek.klavesy << "\"";
    EXPECT_EQ(obrazovka.chyba, "") << "keys \"" << radek.klavesy << "\"";
  }
}

TEST(Editor, TabCompletesFileNames) {
  const Vypis vypis = [](const std::string& slozka) {
    if (slozka == "")
      return std::vector<Polozka>{{"slozka", true},       {"soubor.txt", false},
                                  {"sobota.txt", false},  {".skryta", true},
                                  {"obrazek.png", false}, {"\x1b.txt", false}};
    if (slozka == "slozka/") return std::vector<Polozka>{{"eva.txt", false}};
    if (slozka == "/home/eva/") return std::vector<Polozka>{{"postavy", true}};
    return std::vector<Polozka>{};  // missing or unreadable
  };
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
  };
  const Pripad pripady[] = {
      {"sl\t", "slozka/"},
      {"slozka/\t", "slozka/eva"},
      {"sou\t", "soubor"},
      {"so\t", "so"},
      {"s\t", "s"},
      {".s\t", ".skryta/"},
      {"o\t", "o"},
      {"x/\t", "x/"},
      {"sob\t\t", "sobota"},
      {".\t", "./"},
      {"..\t", "../"},
      {"slozka/..\t", "slozka/../"},
      // "~" is the home folder, put in the line as what it is.
      {"~\t", "/home/eva/postavy/"},
      {"~/p\t", "/home/eva/postavy/"},
      {"~x\t", "~x"},
      {"a~/\t", "a~/"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(edituj(pripad.klavesy, 80, vypis, 24, "/home/eva/").odpoved,
              pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
  EXPECT_EQ(edituj("~\t", 80, vypis).odpoved, "~") << "no home folder";
  // The second Tab lists what fits below the line, then draws it again.
  using Radky = std::vector<std::string>;
  Stav stav = edituj("so\t\t", 80, vypis);
  EXPECT_EQ(stav.radky, (Radky{"> so", "sobota  soubor", "> so"}));
  EXPECT_EQ(stav.vystup, "\r\nsobota  soubor\r\n\r\x1b[K> so")
      << "the listing, then the row, once";
  // Alt with a letter the editor does not know, between the two, does
  // nothing.
  EXPECT_EQ(edituj("so\t\x1bx\t", 80, vypis).radky,
            (Radky{"> so", "sobota  soubor", "> so"}));
  // Any other key the editor knows ends a run of Tabs, a pasted tab too: the
  // next Tab only completes. Keys it does not know leave the run.
  const Radky seznam = {"> so", "sobota  soubor", "> so"};
  for (const auto& [klavesy, radky] :
       {std::pair{"so\tx\x7f\t", Radky{"> so"}},
        std::pair{"so\t\x02\x06\t", Radky{"> so"}},
        std::pair{"so\t\x1b[200~\t\x1b[201~\t", Radky{"> so"}},
        std::pair{"so\t\x1b[Z\t", seznam}, std::pair{"so\t\x1e\t", seznam}}) {
    EXPECT_EQ(edituj(klavesy, 80, vypis).radky, radky)
        << "keys \"" << klavesy << "\"";
  }
  // A name with a control in it is not offered.
  stav = edituj("\t\t", 80, vypis);
  EXPECT_EQ(stav.odpoved, "s");
  EXPECT_EQ(stav.radky, (Radky{"> s", "slozka/  sobota   soubor", "> s"}));
  EXPECT_EQ(edituj("sl\t").odpoved, "sl") << "no completion at other questions";
  // Where both separate folders, as on Windows, "~" is followed by either,
  // and completion adds the first.
  const Vypis windows = [](const std::string& slozka) {
    if (slozka == "C:\\Users\\eva\\" || slozka == "C:\\Users\\eva/")
      return std::vector<Polozka>{{"postavy", true}};
    return std::vector<Polozka>{};
  };
  for (const auto& [klavesy, odpoved] :
       {std::pair{"~\t", "C:\\Users\\eva\\postavy\\"},
        std::pair{"~\\p\t", "C:\\Users\\eva\\postavy\\"},
        std::pair{"~/p\t", "C:\\Users\\eva/postavy\\"}}) {
    Editor editor;
    editor.nastav_domov("C:\\Users\\eva\\", "\\/");
    editor.zacni("> ", nullptr, windows, {80, 24});
    for (char bajt : std::string(klavesy)) editor.vezmi(bajt);
    EXPECT_EQ(editor.odpoved(), odpoved) << "keys \"" << klavesy << "\"";
  }
}

TEST(Editor, ListsNamesWithinTheWindow) {
  const Vypis tricet = [](const std::string&) {
    std::vector<Polozka> polozky;
    for (int i = 1; i <= 30; ++i)
      polozky.push_back({"jmeno" + std::string(i < 10 ? "0" : "") +
                             std::to_string(i) + ".txt",
                         false});
    return polozky;
  };
  using Radky = std::vector<std::string>;
  const std::string otazka = "Zobrazit všechny možnosti (30)? (a/n)";
  const Radky vypsano = {
      "jmeno01  jmeno05  jmeno09  jmeno13  jmeno17  jmeno21  jmeno25  jmeno29",
      "jmeno02  jmeno06  jmeno10  jmeno14  jmeno18  jmeno22  jmeno26  jmeno30",
      "jmeno03  jmeno07  jmeno11  jmeno15  jmeno19  jmeno23  jmeno27",
      "jmeno04  jmeno08  jmeno12  jmeno16  jmeno20  jmeno24  jmeno28",
  };
  // Four rows fit a window of five, with the line below them.
  Radky ocekavano = {"> jmeno"};
  ocekavano.insert(ocekavano.end(), vypsano.begin(), vypsano.end());
  ocekavano.push_back("> jmeno");
  EXPECT_EQ(edituj("\t\t", 80, tricet, 5).radky, ocekavano);

  // In a window of four, it asks first, and one key answers; then it
  // lists three rows at a time, a screenful at Space, a row at Enter, and
  // ends at q. Other keys are not its.
  struct Pripad {
    std::string klavesy;
    Radky radky;  // those after the question's
    bool pta_se;
  };
  const Radky pak = {"> jmeno"};
  const Pripad pripady[] = {
      {"a", {vypsano[0], vypsano[1], vypsano[2], "--Více--"}, true},
      {"a ",
       {vypsano[0], vypsano[1], vypsano[2], vypsano[3], "> jmeno"},
       false},
      {"y\r",
       {vypsano[0], vypsano[1], vypsano[2], vypsano[3], "> jmeno"},
       false},
      {" y",
       {vypsano[0], vypsano[1], vypsano[2], vypsano[3], "> jmeno"},
       false},
      {"Aq", {vypsano[0], vypsano[1], vypsano[2], "> jmeno"}, false},
      {"a\x07", {vypsano[0], vypsano[1], vypsano[2], "> jmeno"}, false},
      {"n", pak, false},
      {"N", pak, false},
      {"\x07", pak, false},
      {"\x7f", pak, false},
      {"x\x1b[D\rn", pak, false},
      {"nX", {"> jmenoX"}, false},
      {"x", {}, true},
  };
  for (const Pripad& pripad : pripady) {
    const std::string co = "answer \"" + pripad.klavesy + "\"";
    Stav stav = edituj("\t\t" + pripad.klavesy, 80, tricet, 4);
    Radky ocekavano = {"> jmeno", otazka};
    ocekavano.insert(ocekavano.end(), pripad.radky.begin(), pripad.radky.end());
    EXPECT_EQ(stav.radky, ocekavano) << co;
    EXPECT_EQ(stav.odpoved, pripad.klavesy == "nX" ? "jmenoX" : "jmeno") << co;
    EXPECT_EQ(stav.chyba, "") << co;
  }

  // Where the terminal tells no height, 24 rows are taken: 30 names in a
  // column are asked for, 23 are listed with the line below them, one a
  // row in a window of 4 columns.
  EXPECT_EQ(
      edituj("\t\t", 10, tricet, 0).radky,
      (Radky{"> jmeno", "Zobrazit", "všechny", "možnosti", "(30)?", "(a/n)"}));
  for (int jmen : {2, 23, 24}) {
    const Vypis vypis = [jmen](const std::string&) {
      std::vector<Polozka> polozky;
      for (int i = 10; i < 10 + jmen; ++i)
        polozky.push_back({"j" + std::to_string(i) + ".txt", false});
      return polozky;
    };
    const std::size_t radku = edituj("j\t\t", 4, vypis, 0).radky.size();
    // The question takes 13 rows of 3 columns.
    EXPECT_EQ(radku, jmen < 24 ? 2u + jmen : 14u) << jmen << " names";
  }
  // In a window narrower than the question it is whole, wrapped between
  // words; the last column is left free.
  struct Uzke {
    int sirka;
    Radky radky;  // the question's rows
  };
  const Uzke uzke_pripady[] = {
      {30, {"Zobrazit všechny možnosti", "(30)? (a/n)"}},
      {12, {"Zobrazit", "všechny", "možnosti", "(30)? (a/n)"}},
      {16, {"Zobrazit", "všechny", "možnosti (30)?", "(a/n)"}},
      {37, {"Zobrazit všechny možnosti (30)?", "(a/n)"}},
      {38, {"Zobrazit všechny možnosti (30)? (a/n)"}},
  };
  for (const Uzke& pripad : uzke_pripady) {
    Stav stav = edituj("\t\t", pripad.sirka, tricet, 4);
    const std::string co = std::to_string(pripad.sirka) + " columns";
    EXPECT_EQ(Radky(stav.radky.begin() + 1, stav.radky.end()), pripad.radky)
        << co;
    EXPECT_EQ(stav.chyba, "") << co;
  }
  // A resize or fg while it waits draws the question again, or the pager's
  // row.
  for (const auto& [klavesy, radek] :
       {std::pair{"\t\t", otazka},
        std::pair{"\t\ta", std::string("--Více--")}}) {
    Editor editor;
    Obrazovka obrazovka(80);
    editor.zacni("> ", nullptr, tricet, {80, 4});
    for (char bajt : std::string(klavesy)) editor.vezmi(bajt);
    editor.zmen_okno({80, 4});
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.radek(), radek) << klavesy;
    EXPECT_EQ(obrazovka.chyba, "") << klavesy;
  }
  // Drawn again as after fg, the question takes the rows it took, however
  // many, and not the line's above them.
  for (int sirka : {80, 12}) {
    Editor editor;
    Obrazovka obrazovka(static_cast<std::size_t>(sirka));
    editor.zacni("> ", nullptr, tricet, {sirka, 4});
    for (char bajt : std::string("jm\t\t")) {
      editor.vezmi(bajt);
      editor.dokresli();
      obrazovka.pis(editor.vydej_vystup());
    }
    Radky pred;
    for (std::size_t i = 0; i < obrazovka.radku(); ++i)
      pred.push_back(obrazovka.radek(i));
    editor.prekresli();
    obrazovka.pis(editor.vydej_vystup());
    Radky po;
    for (std::size_t i = 0; i < obrazovka.radku(); ++i)
      po.push_back(obrazovka.radek(i));
    EXPECT_EQ(po, pred) << sirka << " columns";
    EXPECT_EQ(pred.front(), "> jmeno") << sirka << " columns";
  }
  // Ctrl+C, Ctrl+\ and Ctrl+Z do what they do at any question; after a
  // stop the question is asked again.
  const std::pair<char, Editor::Udalost> klavesy_procesu[] = {
      {'\x03', Editor::Udalost::preruseni},
      {'\x1c', Editor::Udalost::ukonceni},
      {'\x1a', Editor::Udalost::pozastaveni}};
  for (const auto& [klavesa, udalost] : klavesy_procesu) {
    Editor editor;
    editor.zacni("> ", nullptr, tricet, {80, 4});
    for (char bajt : std::string("\t\t")) editor.vezmi(bajt);
    EXPECT_EQ(editor.vezmi(klavesa), udalost) << int{klavesa};
    EXPECT_TRUE(editor.pta_se_na_vypis()) << int{klavesa};
    editor.vydej_vystup();  // what is on the screen already
    Obrazovka obrazovka(80);
    editor.prekresli();
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.radek(), otazka) << int{klavesa};
  }
  // An Escape alone, once waited for, declines, and prefixes no key; at
  // the pager, it ends it.
  for (const std::string klavesy : {"\t\t\x1b", "\t\ta\x1b"}) {
    Editor editor;
    editor.zacni("> ", nullptr, tricet, {80, 4});
    for (char bajt : klavesy) editor.vezmi(bajt);
    editor.vyprselo();
    EXPECT_FALSE(editor.pta_se_na_vypis()) << klavesy;
    editor.vezmi('x');
    EXPECT_EQ(editor.odpoved(), "jmenox") << klavesy;
  }
  // In a window too narrow for a name, each is whole, wrapped by the
  // terminal, a page at least one of them.
  Stav uzke = edituj("\t\ta" + std::string(29, ' '), 2, tricet, 4);
  EXPECT_EQ(uzke.chyba, "");
  Radky uzke_radky;
  for (int i = 1; i <= 30; ++i) {
    const std::string jmeno =
        "jmeno" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    for (std::size_t od = 0; od < jmeno.size(); od += 2)
      uzke_radky.push_back(jmeno.substr(od, 2));
  }
  uzke_radky.emplace_back("");
  EXPECT_EQ(Radky(uzke.radky.end() - static_cast<long>(uzke_radky.size()),
                  uzke.radky.end()),
            uzke_radky)
      << "30 names wrapped, the row again";

  // A name wider than the window is shown whole, wrapped, and every name
  // has a row of its own, as readline's listing has them.
  const Vypis dlouhe = [](const std::string&) {
    return std::vector<Polozka>{{"dlouhe_jmeno_souboru.txt", false},
                                {"dlouha_cesta.txt", false},
                                {"dlouhy.txt", false}};
  };
  Stav stav = edituj("dl\t\t", 12, dlouhe);
  EXPECT_EQ(stav.radky, (Radky{"> dlouh", "dlouha_cesta", "dlouhe_jmeno",
                               "_souboru", "dlouhy", "> dlouh"}));
  EXPECT_EQ(stav.chyba, "");
  // Wrapped, they take four rows, which a window of 4 can't hold beside the
  // line: they are asked for.
  stav = edituj("dl\t\t", 12, dlouhe, 4);
  EXPECT_EQ(stav.radky, (Radky{"> dlouh", "Zobrazit", "všechny", "možnosti",
                               "(3)? (a/n)"}));
}

TEST(Editor, DrawsALongLineScrolledToTheCursor) {
  const std::string abeceda =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  auto vlevo = [](int kolik) {
    std::string klavesy;
    for (int i = 0; i < kolik; ++i) klavesy += "\x1b[D";
    return klavesy;
  };
  struct Pripad {
    std::string klavesy;
    int sirka;
    std::string vystup;  // what the last key wrote
    std::string radek;   // what the row then shows
    std::size_t sloupec;
  };
  const Pripad pripady[] = {
      {"abc", 80, "c", "> abc", 5},
      // Past the right edge the row jumps, the cursor two thirds across;
      // a sign in either edge column tells that text is hidden beyond it.
      {"abcdefg", 10, "\r<defg\x1b[K", "<defg", 5},
      {"abcdefghij", 10, "j", "<defghij", 8},
      {"abcdefghijk", 10, "\x1b[7Dhijk\x1b[K", "<hijk", 5},
      {"abcdefghijkl", 10, "l", "<hijkl", 6},
      {"abcdefghijkl\x01", 10, "\r> abcdef>\x1b[7D", "> abcdef>", 2},
      // A wide character cut at the edge gives way to the sign, and its
      // other half shows as a space; too narrow for signs, it is a space.
      {"\xE6\x97\xA5\xE6\x9C\xAC", 7, "\r<\xE6\x9C\xAC\x1b[K", "<\xE6\x9C\xAC",
       3},
      {"ab\xE6\x97\xA5"
       "cdefghijklmn\x01\x1b[C\x1b[C\x1b[C\x1b[C",
       7, "\b\b\b cde>\b\b\b", "< cde>", 3},
      // In a window too narrow for the signs beside the cursor's character
      // and the one before it, they give way.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\x01\x1b[C\x1b[C", 5,
       "\r\xE6\x9C\xAC\xE8\xAA\x9E\b\b", "\xE6\x9C\xAC\xE8\xAA\x9E", 2},
      {"ab\xE6\x97\xA5\xE6\x9C\xAC\x1b[D", 4, "\xE6\x9C\xAC\b\b",
       " \xE6\x9C\xAC", 1},
      {"ab\xE6\x97\xA5"
       "cdef\x01",
       7, "\r> ab >\b\b\b\b", "> ab >", 2},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\x01", 5, "\r> \xE6\x97\xA5\b\b",
       "> \xE6\x97\xA5", 2},
      {"ab", 0, "b", "> ab", 4},  // 0 columns count as 80
      // Too narrow for signs, the text before the cursor still shows, and
      // a mark shows only on the character it follows.
      {"abcdefgh", 3, "\bh", "h", 1},
      {"abcdefgh\x1b[D\x1b[D", 4, "\bfgh\b\b", "fgh", 1},
      {"abcdefghij\xE4\xB8\xAD\xCC\x81", 3, "", "", 1},
      // The sign takes the place of a letter and of its mark.
      {"abcdefe\xCC\x81"
       "fghijkl",
       10, "l", "<fghijkl", 8},
      {"abc\x1b[D", 1, "c\b", "c", 0},
      // The character under the cursor is drawn whole.
      // Marks right after the cursor join the letter before it; the
      // character under the cursor is the one after them.
      {"\xCC\x81\xCC\x81\xE4\xB8\xAD\x01@", 5,
       "\r<@\xCC\x81\xCC\x81\xE4\xB8\xAD\b\b", "<@\xCC\x81\xCC\x81\xE4\xB8\xAD",
       2},
      // At the left edge, where the sign would hide the text before the
      // cursor, the row jumps back by a third of the window.
      {"abcd\xE4\xB8\xADxyzw\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D", 8,
       "\b\bd\xE4\xB8\xADxy>\x1b[5D", "<d\xE4\xB8\xADxy>", 2},
      {"abcd\xE4\xB8\xAD\x01\x1b[C\x1b[C\x1b[C\x1b[C", 8,
       "\r<cd\xE4\xB8\xAD\x1b[K\b\b", "<cd\xE4\xB8\xAD", 3},
      // A third of 30 columns is 10: the cursor is left past the sign and
      // nine letters; back at the start, the prompt shows again.
      {abeceda + vlevo(20), 30, "\byzABCDEFGHIJKLMNOPQRSTUVWXYZ\x1b[20D",
       "<yzABCDEFGHIJKLMNOPQRSTUVWXYZ", 9},
      {abeceda + vlevo(28), 30, "\r> abcdefghijklmnopqrstuvwxyz>\b\b\b",
       "> abcdefghijklmnopqrstuvwxyz>", 26},
      // Back to the start too where the cursor's character then ends in
      // the window's last column.
      {std::string(16, 'a') + " " + std::string(30, 'b') +
           "\x1b"
           "b",
       21, "\r> aaaaaaaaaaaaaaaa b\b", "> aaaaaaaaaaaaaaaa b", 19},
      // Typed before two marks, the cursor is on the wide character after
      // them, which the row scrolls to show whole.
      {"\xCC\x81\xCC\x81\xE4\xB8\xAD\x01"
       "abcd",
       8, "\r<cd\xCC\x81\xCC\x81\xE4\xB8\xAD\x1b[K\b\b",
       "<cd\xCC\x81\xCC\x81\xE4\xB8\xAD", 3},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy, pripad.sirka);
    const std::string co = "keys \"" + pripad.klavesy + "\" in " +
                           std::to_string(pripad.sirka) + " columns";
    EXPECT_EQ(stav.vystup, pripad.vystup) << co;
    EXPECT_EQ(stav.radek, pripad.radek) << co;
    EXPECT_EQ(stav.sloupec, pripad.sloupec) << co;
    EXPECT_EQ(stav.chyba, "") << co;
  }
  // However long a run of characters of no width, the row shows the line
  // from the prompt and the text before the cursor.
  {
    std::string znamenka;
    for (char pismeno = 'a'; pismeno < 'a' + 20; ++pismeno) {
      znamenka += pismeno;
      for (int i = 0; i < 20; ++i) znamenka += "\xCC\x81";
    }
    Stav stav = edituj(znamenka, 80);
    EXPECT_EQ(stav.radek, "> " + znamenka);
    EXPECT_EQ(stav.sloupec, 22u);
    EXPECT_EQ(stav.chyba, "");
    std::string mezery = "ab";
    for (int i = 0; i < 300; ++i) mezery += "\xE2\x80\x8B";
    stav = edituj(mezery + "cd", 20);
    std::string videt = stav.radek;
    for (std::size_t i; (i = videt.find("\xE2\x80\x8B")) != std::string::npos;)
      videt.erase(i, 3);
    EXPECT_EQ(videt, "> abcd");
    EXPECT_EQ(stav.sloupec, 6u);
    EXPECT_EQ(stav.chyba, "");
  }
  // Deleting back from the end of a long line, by letters or by words, or
  // walking back with Left, some of what is before the cursor stays in
  // sight; the walk back jumps
  // now and then and moves the cursor in between.
  std::string sto;
  for (int i = 0; i < 100; ++i)
    sto += i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 26);
  std::size_t bajtu = 0;
  int jen_posun = 0;
  for (int klaves = 1; klaves <= 60; ++klaves) {
    for (const char* klavesa : {"\x7f", "\x17", "\x1b[D"}) {
      std::string klavesy = sto;
      for (int i = 0; i < klaves; ++i) klavesy += klavesa;
      Stav stav = edituj(klavesy, 40);
      const std::string co = std::to_string(klaves) + " of \"" +
                             std::string(klavesa).substr(1) + "\"";
      if (stav.kurzor > 0) {
        EXPECT_GT(stav.sloupec, 0u) << co;
      }
      EXPECT_EQ(stav.chyba, "") << co;
      if (klavesa[1] == '[') {
        bajtu += stav.vystup.size();
        jen_posun += stav.vystup == "\b";
      }
    }
  }
  EXPECT_LE(bajtu, 4u * 298) << "readline writes 298";
  EXPECT_GE(jen_posun, 45);
  // Resized narrow and back, the row shows as much of the line as it holds.
  {
    Editor editor;
    editor.zacni("> ", nullptr, {}, {80, 24});
    for (char bajt : sto + "\x1b[D\x1b[D\x1b[D\x1b[D\x1b[D") {
      editor.vezmi(bajt);
      editor.dokresli();
    }
    editor.zmen_okno({10, 24});
    editor.vydej_vystup();  // what is on the screen already
    editor.zmen_okno({80, 24});
    Obrazovka obrazovka(80);
    obrazovka.pis(editor.vydej_vystup());
    EXPECT_EQ(obrazovka.radek(), "<" + sto.substr(23, 76));
    EXPECT_EQ(obrazovka.sloupec(), 73u);
  }
  // A prompt that would leave less than a quarter of the row to its answer
  // begins on rows of its own above, whole, and comes so again after
  // Ctrl+L and after a listing; the answer stays beside its last words.
  using Radky = std::vector<std::string>;
  const std::string ulozit =
      "P\xC5\x99"
      "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho "
      "souboru? (ano/ne): ";
  struct Uzka {
    std::string klavesy;
    int sirka;
    Radky radky;
  };
  const Uzka uzke[] = {
      {"", 24, {"Zadejte", "jm\xC3\xA9no postavy:"}},
      {"an",
       40,
       {"P\xC5\x99"
        "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho",
        "souboru? (ano/ne): an"}},
      {"an\x0c",
       40,
       {"P\xC5\x99"
        "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho",
        "souboru? (ano/ne): an"}},
      {"ano\r",
       40,
       {"P\xC5\x99"
        "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho",
        "souboru? (ano/ne): ano", ""}},
      {"an", 80, {ulozit + "an"}},
  };
  for (const Uzka& uzka : uzke) {
    const std::string vyzva =
        uzka.sirka == 24 ? "Zadejte jm\xC3\xA9no postavy: " : ulozit;
    Stav stav = edituj(uzka.klavesy, uzka.sirka, {}, 24, "", vyzva);
    EXPECT_EQ(stav.radky, uzka.radky)
        << "keys \"" << uzka.klavesy << "\" in " << uzka.sirka;
    EXPECT_EQ(stav.chyba, "") << uzka.sirka;
  }
  const Vypis dva = [](const std::string&) {
    return std::vector<Polozka>{{"ab.txt", false}, {"ac.txt", false}};
  };
  EXPECT_EQ(edituj("a\t\t", 40, dva, 24, "", ulozit).radky,
            (Radky{"P\xC5\x99"
                   "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho",
                   "souboru? (ano/ne): a", "ab  ac",
                   "P\xC5\x99"
                   "ejete si ulo\xC5\xBEit postavu do textov\xC3\xA9ho",
                   "souboru? (ano/ne): a"}));
}

}  // namespace
