#include "klavesy.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "popis_klaves.h"

namespace {

// The keys that `bajty` make, as popis_klaves() words them. `vyprselo` marks
// where the wait ran out.
std::string klavesy(const std::string& bajty, std::size_t vyprselo = 0) {
  Klavesnice klavesnice;
  std::vector<Klavesa> vysledek;
  std::string popis;
  auto popis_ = [&] {
    pripis_klavesy(vysledek, &popis);
    vysledek.clear();
  };
  for (std::size_t i = 0; i < bajty.size(); ++i) {
    if (vyprselo > 0 && i == vyprselo) {
      klavesnice.vyprselo(&vysledek);
      popis_();
    }
    klavesnice.vezmi(static_cast<unsigned char>(bajty[i]), &vysledek);
    popis_();
  }
  if (vyprselo == bajty.size()) {
    klavesnice.vyprselo(&vysledek);
    popis_();
  }
  return popis;
}

TEST(Klavesnice, BytesBecomeKeys) {
  struct Pripad {
    std::string bajty;
    std::size_t vyprselo;  // where the wait ran out; 0 for nowhere
    std::string klavesy;
  };
  const Pripad pripady[] = {
      {"Ev", 0, "E v"},
      {"\xC5\xA0\xE4\xB8\xAD\xF0\x9F\x98\x80", 0, "Š 中 😀"},
      // A character waits for its bytes however long they take; an
      // ill-formed one is U+FFFD, and the byte that broke it a key.
      {"\xC5\xA0", 1, "Š"},
      {"\xC5x", 0, "\xEF\xBF\xBD x"},
      {"\xFF", 0, "\xEF\xBF\xBD"},
      // A lone lead byte, as Latin-1 sends é, is U+FFFD; the key after it
      // is a key.
      {"\xE9\r", 0, "\xEF\xBF\xBD enter"},
      {"a\r\nb\n\r", 0, "a enter b enter enter"},
      {"\x01\x7f\x08\t\x03", 0, "^A DEL ^H ^I ^C"},
      // Sequences, Alt, and Escape before a control key.
      {"\x1b[D\x1bOH\x1b[1;5C\x1b[3~", 0, "vlevo home ctrl+vpravo delete"},
      // The modifiers, less one: Shift (1) moves as no modifier; a field
      // that is empty, zero, of two digits, or cut off by the bound on a
      // sequence's parameters, holds none.
      {"\x1b[1;2C\x1b[1;3D\x1b[1;6C\x1b[1;8D", 0,
       "vpravo alt+vlevo ctrl+vpravo ctrl+alt+vlevo"},
      {"\x1b[1;C\x1b[1;0C\x1b[1;30C", 0, "vpravo vpravo vpravo"},
      {"\x1b[000000000000000;5C", 0, "vpravo"},
      {"\x1b"
       "b\x1b\x7f\x1b\x08\x1b\r",
       0, "alt+b alt+\x7f alt+\x08 enter"},
      {"\x1b\xC5\xA0x", 0, "x"},
      {"\x1b\xC5\xA0\xA0x", 0, "\xEF\xBF\xBD x"},
      // Bytes that end no sequence end it and are keys; '@' ends one.
      {"\x1b[\r", 0, "enter"},
      {"\x1bO1", 0, "1"},
      {"\x1b[2@", 0, "sekvence:@"},
      // An Escape is the prefix of the next key however long it takes,
      // coming as a key of its own meanwhile; two are Alt with Escape.
      {"\x1b", 1, "esc"},
      {"\x1b"
       "b",
       1, "esc alt+b"},
      {"\x1b\x1bX", 0, "alt+\x1b X"},
      {"\x1b\x1b", 2, "alt+\x1b"},
      {"\x1b[27u", 0, "klavesa-esc"},
      // rxvt: Alt as an Escape before the sequence, Ctrl+arrows as SS3 with
      // a small letter, Shift+arrows as CSI with one, Ctrl with "~" keys
      // ending in "^".
      {"\x1b\x1b[A\x1b\x1bOD", 0, "alt+nahoru alt+vlevo"},
      {"\x1bOd\x1bOc\x1b[d\x1b[3^\x1b[7$", 0,
       "ctrl+vlevo ctrl+vpravo vlevo ctrl+delete home"},
      {"\x1b[1", 3, ""},
      // A paste is text: its line ends answer, its controls are U+FFFD,
      // and only its end marker is a sequence.
      {"\x1b[200~a\tb\x01\r\nc\x1b[201~d", 0,
       "vlozeni v:a v:\t v:b v:\xEF\xBF\xBD v:enter v:c d"},
      {"\x1b[200~\x1b[Dx\x1b[201~", 0, "vlozeni v:\xEF\xBF\xBD v:[ v:D v:x"},
      {"\x1b[200~\xC5\xA0\x1b[2", 11, "vlozeni v:Š v:\xEF\xBF\xBD v:[ v:2"},
      {"\x1b[200~ab", 8, "vlozeni v:a v:b"},
      {"\x1b[200~a", 7, "vlozeni v:a"},
      // An Escape pasted last is text once the wait runs out; after a
      // pasted Escape, the end marker ends the paste all the same.
      {"\x1b[200~a\x1b", 8, "vlozeni v:a v:\xEF\xBF\xBD"},
      {"\x1b[200~a\x1b\x1b[201~\t", 0, "vlozeni v:a v:\xEF\xBF\xBD ^I"},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(klavesy(pripad.bajty, pripad.vyprselo), pripad.klavesy)
        << "bytes \"" << pripad.bajty << "\"";
}

// Once the wait has run out, nothing more is awaited, and a second wait
// brings no key.
TEST(Klavesnice, AWaitRunOutEndsWhatWasBegun) {
  for (const std::string bajty : {"\x1b", "\x1b[1", "\x1b[200~ab",
                                  "\x1b[200~a\x1b", "\x1b[200~\x1b[20"}) {
    Klavesnice klavesnice;
    std::vector<Klavesa> klavesy;
    for (char bajt : bajty)
      klavesnice.vezmi(static_cast<unsigned char>(bajt), &klavesy);
    klavesnice.vyprselo(&klavesy);
    EXPECT_FALSE(klavesnice.ceka_na_sekvenci()) << "bytes \"" << bajty << "\"";
    EXPECT_FALSE(klavesnice.ve_vlozeni()) << "bytes \"" << bajty << "\"";
    klavesy.clear();
    klavesnice.vyprselo(&klavesy);
    EXPECT_TRUE(klavesy.empty()) << "bytes \"" << bajty << "\"";
  }
}

}  // namespace
