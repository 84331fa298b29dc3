#ifndef POSTAVY_ODPOVEDI_H_
#define POSTAVY_ODPOVEDI_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "retezec.h"
#include "vstup.h"
#include "vystup.h"

// The kinds of question, each with a history of its own where answers are
// edited; file names are completed at Tab.
enum class DruhOtazky { jmeno, soubor, ano_ne };

// One question of the dialogue, handed over whole: its text, its kind, and
// whether its answer may end the program, so that nothing after it is read.
struct Otazka {
  std::string_view text;
  DruhOtazky druh;
  bool posledni = false;
};

// Where the dialogue's answers come from.
class Odpovedi {
 public:
  virtual ~Odpovedi() = default;

  // Shows `otazka` after what `vystup` gathered, and puts the answer in
  // `odpoved`; false at end of input.
  virtual bool zeptej(const Otazka& otazka, Retezec* odpoved) = 0;

  // Ends the reading once the dialogue is done; how many bytes were read
  // from standard input and not used.
  virtual std::size_t skonci() = 0;
};

// The answers as lines of standard input, edited, where they are typed, by
// the terminal itself.
class OdpovediZeVstupu : public Odpovedi {
 public:
  explicit OdpovediZeVstupu(Vystup* vystup);

  bool zeptej(const Otazka& otazka, Retezec* odpoved) override;
  std::size_t skonci() override { return vstup_.nepouzito(); }

 private:
  Vystup* vystup_;
  Vstup vstup_;
};

// The answers as this system reads them where the program runs: through the
// program's own line editor at a terminal that can show it, or the Windows
// console's own editing; as lines of standard input elsewhere.
std::unique_ptr<Odpovedi> otevri_odpovedi(Vystup* vystup);

#endif  // POSTAVY_ODPOVEDI_H_
