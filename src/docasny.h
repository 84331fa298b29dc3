#ifndef POSTAVY_DOCASNY_H_
#define POSTAVY_DOCASNY_H_

#include <cstdint>
#include <string>
#include <string_view>

// The path of a hidden temporary file in the folder of `cesta`, named after
// the file it stands in for: ".<name>.<cislo in hex>.tmp". `oddelovace` are
// the characters that separate folders on this system. A long name is cut,
// at a character's boundary, so that the temporary name stays within what
// file systems allow.
std::string docasny_nazev(std::string_view cesta, std::uint64_t cislo,
                          std::string_view oddelovace);

#endif  // POSTAVY_DOCASNY_H_
