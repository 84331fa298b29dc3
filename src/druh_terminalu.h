#ifndef POSTAVY_DRUH_TERMINALU_H_
#define POSTAVY_DRUH_TERMINALU_H_

#include <string_view>

// Whether the terminal that TERM names inserts and deletes characters
// (CSI n @ and CSI n P), as the VT102 and the terminals after it do: xterm
// and those that follow it, tmux, screen, rxvt, the Linux console. A name
// not known, a VT100 among them, is taken to have neither.
bool ma_vkladani_znaku(std::string_view term);

#endif  // POSTAVY_DRUH_TERMINALU_H_
