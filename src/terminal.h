#ifndef POSTAVY_TERMINAL_H_
#define POSTAVY_TERMINAL_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "editor.h"

// Answers read at a terminal through the program's own line editor, each
// question with the history of its kind. Keys typed ahead of a question are
// kept for it; keys typed after an answer that may end the program stay in
// the terminal for whatever reads it next.
class Terminal {
 public:
  // The kinds of question, each with a history of its own.
  enum class Otazka { jmeno, soubor, ano_ne };

  Terminal();

  // Shows `vyzva` and reads the answer, as edited; false at end of input.
  // Where the answer may end the program (`posledni`), nothing after its
  // Enter is read.
  bool zeptej(std::string_view vyzva, Otazka otazka, bool posledni,
              std::string* odpoved);

  // Ends the reading once the program is done with it. The rest of a paste
  // that the last answer ended within is read and dropped: a paste is taken
  // whole, and its end marker left in the terminal would come to whatever
  // reads it next as keys.
  void skonci();

 private:
  long cti(bool posledni);
  // Gives the editor the next byte of the store.
  Editor::Udalost vezmi_bajt(std::string* vystup);

  Editor editor_;
  std::array<Historie, 3> historie_;
  std::array<char, 4096> zasoba_{};  // what was read and not yet used
  std::size_t od_ = 0;
  std::size_t do_ = 0;
  std::size_t od_konce_radku_ = 0;  // bytes taken since the last line end
};

#endif  // POSTAVY_TERMINAL_H_
