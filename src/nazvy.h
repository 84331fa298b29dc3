#ifndef POSTAVY_NAZVY_H_
#define POSTAVY_NAZVY_H_

#include <cstdint>
#include <string>
#include <string_view>

// Names of files, as the program makes and checks them.

// The path of a hidden temporary file in the folder of `cesta`, named after
// the file it stands in for: ".<name>.<cislo in hex>.tmp". `oddelovace` are
// the characters that separate folders on this system. A long name is cut,
// at a character's boundary, so that the temporary name stays within what
// file systems allow.
std::string docasny_nazev(std::string_view cesta, std::uint64_t cislo,
                          std::string_view oddelovace);

// Whether the last part of `cesta` is a name that Windows keeps for a device
// (NUL, CON, COM1 and the like, in any case, with or without an extension):
// on Windows, something is always there.
bool nazev_zarizeni(std::string_view cesta);

// What is under the name a failed save was to give, as far as it is the
// save's doing.
enum class PodJmenem {
  nic,                // nothing the save made
  cela_postava,       // the whole sheet, its name on the disk too
  nesynchronizovano,  // the whole sheet, its name maybe lost in a power cut
  neuplny_soubor,     // an incomplete file that could not be removed
  cizi_soubor,        // a file put there meanwhile by someone else, left
};

// The diagnostic of a failed save of `cesta`: why it failed (`proc`, empty
// where only a removal did; for `nesynchronizovano`, why the name may not
// last), then exactly what is on the disk, under the name and as the
// temporary file `docasny` (empty for none), and why what stayed could not
// be removed (`proc_zbytku`).
std::string zprava_o_selhani(std::string_view cesta, std::string_view proc,
                             PodJmenem pod_jmenem, std::string_view docasny,
                             std::string_view proc_zbytku);

#endif  // POSTAVY_NAZVY_H_
