#ifndef POSTAVY_VYSLEDEK_ULOZENI_H_
#define POSTAVY_VYSLEDEK_ULOZENI_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

// What a save came to, and what a failed one left on the disk, as every
// system's save reports it.

// What a save came to, where it did not fail.
enum class Ulozeni {
  ulozeno,   // the file is whole under its name, and the name is synced
  obsazeno,  // something is at the name already; nothing was changed
};

// The system's error code: errno, or Windows' own.
using KodChyby = std::uint32_t;

// The steps of a save.
enum class Krok {
  slozka,        // opening the folder
  kontrola,      // looking whether anything is at the name
  skryty_nazev,  // finding a hidden name that nothing has
  vytvoreni,     // creating the file
  zapis,         // writing it and putting it on the disk
  pojmenovani,   // giving it its name
  overeni,       // telling whether a name holds the save's file
  mazani,        // removing what the save left
  synchronizace  // putting names on the disk
};

// A call of the system that failed: its code, and the step it was made for.
struct Chyba {
  KodChyby kod = 0;  // 0: nothing failed
  Krok krok = Krok::slozka;
};

// Room for the words of a reason that are made rather than kept: a code's
// number, or the system's own text.
using MistoDuvodu = std::array<char, 512>;

// Why a step failed, in words for the player, made in `*misto` where they
// are not kept: nothing is allocated.
using Duvod = std::string_view (*)(const Chyba& chyba, MistoDuvodu* misto);

// What is under the name the save was to give, where it failed.
enum class PodJmenem {
  nic,                // nothing of the save's
  cela_postava,       // the whole sheet, its name synced
  nesynchronizovano,  // the whole sheet, its name maybe lost in a power cut
  neuplny_soubor,     // the save's incomplete file, which stayed
  cizi_soubor,        // another program's file, come meanwhile, left
  cizi_pojmenovany,   // another program's file, come meanwhile or given the
                      // name from the hidden one, where it came; left
  zmizel,             // nothing: another program removed the save's file
  neovereny,          // a file that could not be told to be the save's
  nezjisteno,         // the whole sheet was given the name, which could not
                      // then be checked to hold it
};

// What is under the save's hidden name: its temporary file, or where it
// took its incomplete file aside from the name.
enum class Stranou {
  nic,
  docasny,         // the save's temporary file, which stayed
  neuplny_soubor,  // the save's incomplete file, which stayed
  cizi_soubor,     // another program's file, come meanwhile, left
  cizi_odlozeny,   // another program's file, taken aside from the name,
                   // which could not be put back
  cizi_presunuty,  // another program's file, taken aside from the hidden
                   // name to this one, which could not be put back
  neovereny,       // a file that could not be told to be the save's
};

// A name whose removal may not last a power cut, the folder's sync failing.
enum class Smazany { nic, skryty, pod_jmenem };

// What a failed save left: each part with the failure that left it so.
struct Selhani {
  Chyba proc;  // why the save failed; none where only what stayed fails it
  PodJmenem pod_jmenem = PodJmenem::nic;
  Chyba proc_pod_jmenem;
  Stranou stranou = Stranou::nic;
  Chyba proc_stranou;
  Smazany smazany = Smazany::nic;
  Chyba proc_smazany;
};

// Where a diagnostic goes, piece by piece.
class Zapisovac {
 public:
  virtual ~Zapisovac() = default;
  virtual void pis(std::string_view kus) = 0;
};

// A diagnostic kept whole, as tests read it.
class ZapisDoTextu final : public Zapisovac {
 public:
  void pis(std::string_view kus) override { text.append(kus); }
  std::string text;
};

// Writes to `kam` the diagnostic of a failed save of `cesta`, a sentence for
// each part of what it left: `slozka` is the start of `cesta` up to the
// save's entry, `skryty` the hidden entry. Allocates nothing.
void vypis_selhani(std::string_view cesta, std::string_view slozka,
                   std::string_view skryty, const Selhani& selhani, Duvod duvod,
                   Zapisovac* kam);

// A failed save, as a system's save throws it: what it left, to be said
// without allocating, however little memory is left.
class SelhaniUlozeni : public std::exception {
 public:
  // `cesta` as the user typed it, its entry from `jmeno` on.
  SelhaniUlozeni(std::string cesta, std::size_t jmeno, std::string skryty,
                 const Selhani& selhani, Duvod duvod)
      : cesta_(std::move(cesta)),
        jmeno_(jmeno),
        skryty_(std::move(skryty)),
        selhani_(selhani),
        duvod_(duvod) {}

  const char* what() const noexcept override { return "postavu nelze uložit"; }
  void vypis(Zapisovac* kam) const {
    vypis_selhani(cesta_, std::string_view(cesta_).substr(0, jmeno_), skryty_,
                  selhani_, duvod_, kam);
  }

 private:
  std::string cesta_;
  std::size_t jmeno_;
  std::string skryty_;
  Selhani selhani_;
  Duvod duvod_;
};

#endif  // POSTAVY_VYSLEDEK_ULOZENI_H_
