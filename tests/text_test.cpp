#include "text.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(Text, OpravTextReplacesIllFormedSubpartsAndControls) {
  struct Pripad {
    std::string vstup;
    std::string vystup;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Pripad pripady[] = {
      {"", ""},
      {"Šárka", "Šárka"},
      {"\xF0\x9F\x8E\xB2 d10", "\xF0\x9F\x8E\xB2 d10"},
      // The first and last code points of the planes above U+FFFF.
      {"\xF0\x90\x80\x80\xF3\xBF\xBF\xBF\xF4\x80\x80\x80\xF4\x8F\xBF\xBF",
       "\xF0\x90\x80\x80\xF3\xBF\xBF\xBF\xF4\x80\x80\x80\xF4\x8F\xBF\xBF"},
      {"\xE1", fffd},                        // Latin-1 á
      {"a\x80z", "a" + fffd + "z"},          // lone continuation byte
      {"\xC0\xAF", fffd + fffd},             // overlong, never valid lead
      {"\xE0\x80\xAF", fffd + fffd + fffd},  // overlong three-byte form
      {"\xF0\x80\x80\x80", fffd + fffd + fffd + fffd},  // and four-byte
      {"\xED\xA0\x80", fffd + fffd + fffd},             // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xE2\x82", fffd},                               // truncated at the end
      {"\xE2\x82z", fffd + "z"},  // truncated in the middle
      {"\xF0\x9F\x8E", fffd},
      {"\xF8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd},
      {"\xFF\xFE", fffd + fffd},
      // Controls, but tab, could move the cursor or begin a sequence.
      {std::string("a\0b", 3), "a" + fffd + "b"},
      {"Eva\x1B[2J", "Eva" + fffd + "[2J"},
      {"a\rb\x7F\x01", "a" + fffd + "b" + fffd + fffd},
      {"\xC2\x9B"
       "2J\xC2\x85",
       fffd + "2J" + fffd},  // C1: CSI, NEL
      {"\tx\t", "\tx\t"},
      {"\xC2\xA0\xC2\xA7", "\xC2\xA0\xC2\xA7"},  // no-break space, §
  };
  for (const Pripad& pripad : pripady) {
    std::string text = pripad.vstup;
    oprav_text(text);
    EXPECT_EQ(text, pripad.vystup) << "input \"" << pripad.vstup << "\"";
  }
}

// Code points in well-formed UTF-8, counted the plain way.
std::size_t znaku(const std::string& text) {
  std::size_t pocet = 0;
  for (char c : text) pocet += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return pocet;
}

// Text is checked many bytes at a time; a fault must be found wherever it
// falls in a block, at the end of the input, and where a block of checked
// text meets the rest.
TEST(Text, OpravTextFindsAFaultAtEveryOffset) {
  struct Chyba {
    std::string bajty;
    std::string oprava;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Chyba chyby[] = {
      {"\xE1", fffd},             // a lone lead byte
      {"\x80", fffd},             // a lone continuation byte
      {"\xBF\xBF", fffd + fffd},  // two of them
      {"\xC0\xAF", fffd + fffd},  // overlong, C0
      {"\xC1\x81", fffd + fffd},  // overlong, C1
      {"\xF0\x80\x80\x80", fffd + fffd + fffd + fffd},  // overlong, F0
      {"\xC5", fffd},                        // a two-byte letter cut short
      {"\xE2\x82", fffd},                    // a three-byte one
      {"\xF0\x9F\x8E", fffd},                // a four-byte one
      {"\xED\xA0\x80", fffd + fffd + fffd},  // a surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xFF", fffd},
      {"\x1B", fffd},  // controls
      {"\r", fffd},
      {"\x7F", fffd},
      {"\xC2\x9B", fffd},
      {"\t", "\t"},
      {"\xC2\xA0", "\xC2\xA0"},
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},          // well-formed: the euro sign
      {"\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"},  // and a die
  };
  // Runs of ASCII, of two-byte letters, and of both, long enough for two
  // of the widest blocks and of lengths that are not whole blocks.
  const std::string ascii = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string zety;
  for (int i = 0; i < 35; ++i) zety += "\xC5\xBD";  // Ž
  const std::string cesky =
      "P\xC5\x99\xC3\xAD"
      "li\xC5\xA1 \xC5\xBE"
      "lu\xC5\xA5"
      "ou\xC4\x8D"
      "k\xC3\xBD k\xC5\xAF\xC5\x88 \xC3\xBA"
      "p\xC4\x9B"
      "l \xC4\x8F\xC3\xA1"
      "belsk\xC3\xA9 \xC3\xB3"
      "dy";
  const std::string vzory[] = {ascii + ascii, zety, cesky + cesky};
  for (const std::string& vzor : vzory) {
    for (const Chyba& chyba : chyby) {
      for (std::size_t kde = 0; kde <= vzor.size(); ++kde) {
        if ((static_cast<unsigned char>(vzor[kde]) & 0xC0) == 0x80) continue;
        std::string text = vzor.substr(0, kde) + chyba.bajty + vzor.substr(kde);
        const std::string cekano =
            vzor.substr(0, kde) + chyba.oprava + vzor.substr(kde);
        const std::size_t pocet = oprav_text(text);
        EXPECT_EQ(text, cekano)
            << "fault at offset " << kde << " of \"" << vzor << "\"";
        EXPECT_EQ(pocet, znaku(cekano))
            << "fault at offset " << kde << " of \"" << vzor << "\"";
      }
    }
  }
}

// Both ways of counting, that of this processor and that of processors
// without SSE2, run here whatever the build.
TEST(Text, PocetZnakuCountsCodePoints) {
  const std::string pripady[] = {
      "",
      "Eva",
      "\xC5\xA0\xC3\xA1rka",
      "\xF0\x9F\x8E\xB2\xEF\xBF\xBD",
      "abcdefgh",
      "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k"
      "\xC5\xAF\xC5\x88 \xC3\xBAp\xC4\x9Bl",
      std::string(17, '\x80'),
  };
  using Pocet = std::size_t (*)(std::string_view);
  const std::pair<const char*, Pocet> zpusoby[] = {
      {"pocet_znaku", pocet_znaku},
      {"pocet_znaku_po_slovech", pocet_znaku_po_slovech},
  };
  for (const auto& [jmeno, pocet] : zpusoby) {
    for (const std::string& text : pripady) {
      EXPECT_EQ(pocet(text), znaku(text)) << jmeno << " of \"" << text << "\"";
    }
    EXPECT_EQ(pocet("\xC5\xA0\xC3\xA1rka"), 5u) << jmeno;
    // A letter of two bytes at every offset of texts up to three blocks
    // long.
    for (std::size_t delka = 1; delka <= 48; ++delka) {
      for (std::size_t kde = 0; kde + 2 <= delka; ++kde) {
        std::string text(delka, 'a');
        text.replace(kde, 2, "\xC3\xA1");
        EXPECT_EQ(pocet(text), delka - 1)
            << jmeno << ": \xC3\xA1 at " << kde << " of " << delka << " bytes";
      }
    }
  }
}

TEST(Text, SCrLfEndsLinesAsWindowsDoes) {
  struct Pripad {
    std::vector<std::string> kusy;  // written one after another
    std::string vysledek;
  };
  const Pripad pripady[] = {
      {{"a\nb\n"}, "a\r\nb\r\n"},
      {{"a\r\nb"}, "a\r\nb"},
      {{"\n\n"}, "\r\n\r\n"},
      {{"a\r", "\nb"}, "a\r\nb"},  // a CR ends one piece, its LF begins one
      {{"a\r", "b\n"}, "a\rb\r\n"},
      {{"", "\n"}, "\r\n"},
  };
  for (const Pripad& pripad : pripady) {
    bool po_cr = false;
    std::string vysledek;
    std::string popis;
    for (const std::string& kus : pripad.kusy) {
      vysledek += s_cr_lf(kus, &po_cr);
      popis += "\"" + kus + "\" ";
    }
    EXPECT_EQ(vysledek, pripad.vysledek) << popis;
  }
}

}  // namespace
