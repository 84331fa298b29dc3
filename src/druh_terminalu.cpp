#include "druh_terminalu.h"

#include <array>

namespace {

// Families of terminals, each named alone or before a '-' or '.' and its
// variant (xterm-256color, screen.xterm-256color, rxvt-unicode).
constexpr std::array<std::string_view, 22> s_vkladanim = {
    "xterm",   "tmux",      "screen", "rxvt",    "linux",   "vt102",
    "vt220",   "vt320",     "vt420",  "vt520",   "konsole", "gnome",
    "vte",     "alacritty", "kitty",  "foot",    "st",      "putty",
    "wezterm", "iterm2",    "mintty", "contour",
};

}  // namespace

bool ma_vkladani_znaku(std::string_view term) {
  for (std::string_view rodina : s_vkladanim) {
    if (term.substr(0, rodina.size()) != rodina) continue;
    if (term.size() == rodina.size()) return true;
    const char dalsi = term[rodina.size()];
    if (dalsi == '-' || dalsi == '.') return true;
  }
  return false;
}
