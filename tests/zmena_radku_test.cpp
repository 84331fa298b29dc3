#include "zmena_radku.h"

#include <string>

#include <gtest/gtest.h>

#include "text.h"

namespace {

// What makes a row that shows one thing show another: a table of rows
// before and after, at terminals with and without insert and delete
// character.
TEST(ZmenaRadku, OnlyWhatDiffersIsWritten) {
  struct Pripad {
    const char* byl;  // nullptr: not known
    std::size_t byl_kurzor;
    const char* je;
    std::size_t kurzor;
    bool vkladani_znaku;
    std::string bajty;
  };
  const Pripad pripady[] = {
      {nullptr, 0, "> ab", 4, false, "\r\x1b[K> ab"},
      {"> ab", 4, "> ab", 2, false, "\b\b"},
      {"> a", 3, "> ab", 4, true, "b"},
      {"> ab", 4, "> a", 3, true, "\b\x1b[K"},
      {"> abc", 3, "> axbc", 4, false, "xbc\b\b"},
      {"> abc", 3, "> axbc", 4, true, "\x1b[@x"},
      {"> abc", 3, "> ac", 3, true, "\x1b[P"},
      {"> abc", 3, "> ac", 3, false, "c\x1b[K\b"},
      // A mark is written with the character it joins.
      {"> ae", 4, "> ae\xCC\x81", 4, true, "\be\xCC\x81"},
      // A wide character is two cells.
      {"> \xE6\x97\xA5"
       "b",
       2, "> b", 2, true, "\x1b[2P"},
      // No common end: the rest is written.
      {"> abc", 5, "> abd", 5, true, "\bd"},
  };
  for (const Pripad& pripad : pripady) {
    const StavRadku je{dekoduj_utf8(pripad.je), pripad.kurzor};
    std::string bajty;
    if (pripad.byl == nullptr) {
      bajty = zmena_radku(nullptr, je, pripad.vkladani_znaku);
    } else {
      const StavRadku byl{dekoduj_utf8(pripad.byl), pripad.byl_kurzor};
      bajty = zmena_radku(&byl, je, pripad.vkladani_znaku);
    }
    EXPECT_EQ(bajty, pripad.bajty)
        << (pripad.byl ? pripad.byl : "(unknown)") << " to " << pripad.je
        << (pripad.vkladani_znaku ? " with insert and delete" : "");
  }
}

}  // namespace
