#ifndef POSTAVY_VYSTUP_TERMINALU_H_
#define POSTAVY_VYSTUP_TERMINALU_H_

#include <string>
#include <string_view>
#include <utility>

#include "text.h"

// The bytes the editor writes for the terminal, gathered in one buffer for
// the row, the listing of names and the terminal's switches until the
// caller takes them.
class VystupTerminalu {
 public:
  void pis(std::string_view bajty) { bajty_ += bajty; }
  void pis(char bajt) { bajty_ += bajt; }
  void pis_znak(char32_t znak) { pripoj_utf8(znak, &bajty_); }
  std::string vydej() { return std::exchange(bajty_, {}); }

 private:
  std::string bajty_;
};

#endif  // POSTAVY_VYSTUP_TERMINALU_H_
