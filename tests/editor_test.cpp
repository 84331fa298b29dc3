#include "editor.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Stav {
  std::string odpoved;
  std::size_t kurzor;
  Editor::Udalost udalost;
  std::string vystup;  // what the last keys wrote
};

// Edits an answer to "> " in a window `sirka` wide by the bytes `klavesy`,
// up to the first event.
Stav edituj(const std::string& klavesy, int sirka = 80, Vypis vypis = {}) {
  Editor editor;
  Historie historie;
  std::string vystup;
  editor.zacni("> ", &historie, std::move(vypis), sirka, &vystup);
  Editor::Udalost udalost = Editor::Udalost::nic;
  for (char bajt : klavesy) {
    vystup.clear();
    udalost = editor.vezmi(bajt, &vystup);
    editor.dokresli(&vystup);
    if (udalost != Editor::Udalost::nic) break;
  }
  return {editor.odpoved(), editor.kurzor(), udalost, vystup};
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
      // Ctrl+K, Ctrl+U, Ctrl+W.
      {"abcdef\x1b[D\x1b[D\x0b", "abcd", 4},
      {"abcdef\x1b[D\x1b[D\x15", "ef", 0},
      {"jan zizka  \x17", "jan ", 4},
      {"jan zizka\x17\x17", "", 0},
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
      // Keys the editor does not know are read whole and do nothing.
      {"ab\x1b[15~c", "abc", 3},
      {"ab\x1b[1;2Pc", "abc", 3},
      {"a\x1bOPb", "ab", 2},
      {"a\x1bxb", "ab", 2},
      // No control goes into the line; a tab without completion neither.
      {"a\x07\x0e\x10\x1f\tb", "ab", 2},
      // Wide and combining characters are one step each.
      {"\xE6\x97\xA5\xE6\x9C\xAC\x1b[D", "\xE6\x97\xA5\xE6\x9C\xAC", 3},
      {"e\xCC\x81x\x1b[D\x1b[D", "e\xCC\x81x", 0},
      {"ae\xCC\x81\x7f", "a", 1},
      // Ill-formed UTF-8 becomes U+FFFD.
      {"a\xC5"
       "b",
       "a" + fffd + "b", 5},
      {"a\xE2\x82"
       "b",
       "a" + fffd + "b", 5},
      {"\xFF\xC0\xAF", fffd + fffd + fffd, 9},
      // Pasted text is text: its tab and controls are dropped.
      {"\x1b[200~a\tb\x01\x1b[201~\x01X", "Xab", 1},
  };
  for (const Pripad& pripad : pripady) {
    Stav stav = edituj(pripad.klavesy);
    EXPECT_EQ(stav.udalost, Editor::Udalost::nic) << pripad.klavesy;
    EXPECT_EQ(stav.odpoved, pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
    EXPECT_EQ(stav.kurzor, pripad.kurzor)
        << "keys \"" << pripad.klavesy << "\"";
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
  // Enter shows the prompt and the whole answer, then a new line.
  EXPECT_EQ(edituj("Eva\r").vystup, "\r> Eva\x1b[K\r\n");
}

// Answers one question after another from `klavesy`, with one history.
std::vector<std::string> odpovedi(const std::string& klavesy,
                                  Historie* historie) {
  Editor editor;
  std::vector<std::string> vysledek;
  std::string vystup;
  editor.zacni("> ", historie, {}, 80, &vystup);
  for (char bajt : klavesy) {
    if (editor.vezmi(bajt, &vystup) == Editor::Udalost::odpoved) {
      vysledek.push_back(editor.odpoved());
      editor.zacni("> ", historie, {}, 80, &vystup);
    }
  }
  vysledek.push_back(editor.odpoved());  // the line not yet ended
  return vysledek;
}

TEST(Editor, LinesOneAfterAnother) {
  using Radky = std::vector<std::string>;
  Historie historie;
  EXPECT_EQ(odpovedi("a\r\nb\r", &historie), (Radky{"a", "b", ""}));
  // A pasted block answers as many questions as it has lines.
  EXPECT_EQ(odpovedi("\x1b[200~Eva\nano\r\nx\x1b[201~", &historie),
            (Radky{"Eva", "ano", "x"}));
  // An Escape alone is a key of its own, dropped once waited for.
  Editor editor;
  std::string vystup;
  editor.zacni("> ", nullptr, {}, 80, &vystup);
  editor.vezmi('a', &vystup);
  editor.vezmi('\x1b', &vystup);
  EXPECT_TRUE(editor.ceka_na_sekvenci());
  editor.vyprselo();
  editor.vezmi('[', &vystup);
  EXPECT_EQ(editor.odpoved(), "a[");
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
  };
  for (const Pripad& pripad : pripady) {
    Historie kopie = historie;
    EXPECT_EQ(odpovedi(pripad.klavesy, &kopie).back(), pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
}

TEST(Editor, TabCompletesFileNames) {
  const Vypis vypis = [](const std::string& slozka) {
    if (slozka == "")
      return std::vector<Polozka>{{"slozka", true},       {"soubor.txt", false},
                                  {"sobota.txt", false},  {".skryta", true},
                                  {"obrazek.png", false}, {"\x1b.txt", false}};
    if (slozka == "slozka/") return std::vector<Polozka>{{"eva.txt", false}};
    return std::vector<Polozka>{};  // missing or unreadable
  };
  struct Pripad {
    std::string klavesy;
    std::string odpoved;
  };
  const Pripad pripady[] = {
      {"sl\t", "slozka/"},   {"slozka/\t", "slozka/eva"},
      {"sou\t", "soubor"},   {"so\t", "so"},
      {"s\t", "s"},          {".s\t", ".skryta/"},
      {"o\t", "o"},          {"x/\t", "x/"},
      {"sob\t\t", "sobota"},
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(edituj(pripad.klavesy, 80, vypis).odpoved, pripad.odpoved)
        << "keys \"" << pripad.klavesy << "\"";
  }
  // The second Tab lists what fits below the line, then draws it again.
  Stav stav = edituj("so\t\t", 80, vypis);
  EXPECT_EQ(stav.vystup.substr(0, 18), "\r\nsobota  soubor\r\n");
  EXPECT_NE(stav.vystup.find("\r> so\x1b[K\r\x1b[4C"), std::string::npos);
  // A name with a control in it is not offered.
  stav = edituj("\t\t", 80, vypis);
  EXPECT_EQ(stav.odpoved, "s");
  EXPECT_EQ(stav.vystup.substr(0, 27), "\r\nslozka/  sobota  soubor\r\n");
  EXPECT_EQ(edituj("sl\t").odpoved, "sl") << "no completion at other questions";
}

TEST(Editor, DrawsALongLineScrolledToTheCursor) {
  struct Pripad {
    std::string klavesy;
    int sirka;
    std::string vystup;
  };
  const Pripad pripady[] = {
      {"abc", 80, "\r> abc\x1b[K\r\x1b[5C"},
      {"abcdefghijkl", 10, "\refghijkl\x1b[K\r\x1b[8C"},
      {"abcdefghijkl\x01", 10, "\r> abcdefg\x1b[K\r\x1b[2C"},
      // A wide character cut at the left edge shows as a space.
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 5,
       "\r \xE8\xAA\x9E\x1b[K\r\x1b[3C"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\x01", 5,
       "\r> \xE6\x97\xA5\x1b[K\r\x1b[2C"},
      {"ab", 0, "\r> ab\x1b[K\r\x1b[4C"},  // 0 columns count as 80
  };
  for (const Pripad& pripad : pripady) {
    EXPECT_EQ(edituj(pripad.klavesy, pripad.sirka).vystup, pripad.vystup)
        << "keys \"" << pripad.klavesy << "\" in " << pripad.sirka
        << " columns";
  }
}

}  // namespace
