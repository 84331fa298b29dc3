#include "text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Text, OpravUtf8ReplacesEachMaximalIllFormedSubpart) {
  struct Pripad {
    std::string vstup;
    std::string vystup;
  };
  const std::string fffd = "\xEF\xBF\xBD";
  const Pripad pripady[] = {
      {"", ""},
      {"Šárka", "Šárka"},
      {"\xF0\x9F\x8E\xB2 d10", "\xF0\x9F\x8E\xB2 d10"},
      {"\xE1", fffd},                        // Latin-1 á
      {"a\x80z", "a" + fffd + "z"},          // lone continuation byte
      {"\xC0\xAF", fffd + fffd},             // overlong, never valid lead
      {"\xE0\x80\xAF", fffd + fffd + fffd},  // overlong three-byte form
      {"\xED\xA0\x80", fffd + fffd + fffd},  // surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"\xE2\x82", fffd},                               // truncated at the end
      {"\xE2\x82z", fffd + "z"},  // truncated in the middle
      {"\xF0\x9F\x8E", fffd},
      {"\xF8\x88\x80\x80\x80", fffd + fffd + fffd + fffd + fffd},
      {"\xFF\xFE", fffd + fffd},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Pripad& pripad : pripady) {
    std::string text = pripad.vstup;
    oprav_utf8(text);
    EXPECT_EQ(text, pripad.vystup) << "input \"" << pripad.vstup << "\"";
  }
}

TEST(Text, PocetZnakuCountsCodePoints) {
  EXPECT_EQ(pocet_znaku(""), 0u);
  EXPECT_EQ(pocet_znaku("Eva"), 3u);
  EXPECT_EQ(pocet_znaku("Šárka"), 5u);
  EXPECT_EQ(pocet_znaku("\xF0\x9F\x8E\xB2\xEF\xBF\xBD"), 2u);
}

}  // namespace
