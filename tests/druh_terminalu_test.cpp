#include "druh_terminalu.h"

#include <gtest/gtest.h>

namespace {

TEST(DruhTerminalu, TerminalsThatInsertAndDeleteCharacters) {
  struct Pripad {
    const char* term;
    bool ma;
  };
  const Pripad pripady[] = {
      {"xterm", true},
      {"xterm-256color", true},
      {"screen.xterm-256color", true},
      {"tmux-256color", true},
      {"rxvt-unicode", true},
      {"linux", true},
      {"vt102", true},
      {"vt220", true},
      {"st-256color", true},
      {"vt100", false},
      {"vt52", false},
      {"dumb", false},
      {"", false},
      {"xtermx", false},
      {"stx", false},
      {"ansi", false},
  };
  for (const Pripad& pripad : pripady)
    EXPECT_EQ(ma_vkladani_znaku(pripad.term), pripad.ma) << pripad.term;
}

}  // namespace
