#ifndef POSTAVY_ODPOVEDI_Z_TERMINALU_H_
#define POSTAVY_ODPOVEDI_Z_TERMINALU_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "editor.h"
#include "odpovedi.h"
#include "retezec.h"
#include "vystup.h"

// Answers read at a terminal through the program's own line editor, each
// question with the history of its kind. Keys typed ahead of a question are
// kept for it; keys typed after an answer that may end the program stay in
// the terminal for whatever reads it next.
class OdpovediZTerminalu : public Odpovedi {
 public:
  explicit OdpovediZTerminalu(Vystup* vystup);

  bool zeptej(const Otazka& otazka, Retezec* odpoved) override;

  // The rest of a paste that the last answer ended within is read and
  // dropped: a paste is taken whole, and its end marker left in the terminal
  // would come to whatever reads it next as keys. Standard input is the
  // terminal, read no further than it was used.
  std::size_t skonci() override;

 private:
  long cti(bool posledni);
  void odesli();
  void dopis();
  // Gives the editor the next byte of the store.
  Editor::Udalost vezmi_bajt();

  Vystup* vystup_;
  Editor editor_;
  std::array<Historie, 3> historie_;
  std::array<char, 4096> zasoba_{};  // what was read and not yet used
  std::size_t od_ = 0;
  std::size_t do_ = 0;
  std::size_t od_konce_radku_ = 0;  // bytes taken since the last line end
};

#endif  // POSTAVY_ODPOVEDI_Z_TERMINALU_H_
