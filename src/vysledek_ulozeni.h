#ifndef POSTAVY_VYSLEDEK_ULOZENI_H_
#define POSTAVY_VYSLEDEK_ULOZENI_H_

#include <cstdint>
#include <string>
#include <string_view>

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

// Why a step failed, in words for the player.
using Duvod = std::string (*)(const Chyba& chyba);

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

// The diagnostic of a failed save of `cesta`, a sentence for each part of
// what it left; `skryty` is the path of its hidden name, as the user named
// the folder.
std::string zprava_o_selhani(std::string_view cesta, std::string_view skryty,
                             const Selhani& selhani, Duvod duvod);

#endif  // POSTAVY_VYSLEDEK_ULOZENI_H_
