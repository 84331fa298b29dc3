#ifndef POSTAVY_SOUBORY_H_
#define POSTAVY_SOUBORY_H_

#include <string>
#include <string_view>
#include <vector>

// Files and folders, as each system provides them. Failures are thrown as
// exceptions whose what() is the diagnostic the user sees.

// The line end of saved text files on this system.
extern const std::string_view konec_radku;

// The characters that separate folders in a path on this system, the one
// that completion adds first.
extern const std::string_view oddelovace_slozek;

// Why `cesta` would make the system create some other file than the one it
// names, or an empty view if it can be used as it stands.
std::string_view vada_nazvu(const std::string& cesta);

// Whether anything at all is at `cesta`; a symbolic link counts as itself,
// even when its target is missing.
bool existuje(const std::string& cesta);

// Creates a new file at `cesta` holding `obsah`, synced to the disk; false,
// with nothing changed, if something is already there. The name appears only
// once the file is whole: a failed save leaves nothing under it, an interrupt
// that arrives meanwhile takes effect only once the file is whole, or gone,
// and the new name is synced to the disk too.
bool uloz_novy(const std::string& cesta, std::string_view obsah);

// An entry of a folder.
struct Polozka {
  std::string jmeno;
  bool slozka;
};

// The entries of the folder `slozka` ("" for the current one); none where it
// can't be read.
std::vector<Polozka> polozky_slozky(const std::string& slozka);

#endif  // POSTAVY_SOUBORY_H_
