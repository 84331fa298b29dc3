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

// Writes `cislo` in place of the number of `nazev`, a name made by
// docasny_nazev(), without allocating.
void prepis_cislo(std::string* nazev, std::uint64_t cislo);

// Whether the last part of `cesta` is a name that Windows keeps for a device
// (NUL, CON, COM1 and the like, in any case, with or without an extension):
// on Windows, something is always there.
bool nazev_zarizeni(std::string_view cesta);

#endif  // POSTAVY_NAZVY_H_
