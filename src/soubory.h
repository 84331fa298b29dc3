#ifndef POSTAVY_SOUBORY_H_
#define POSTAVY_SOUBORY_H_

#include <string>
#include <string_view>
#include <vector>

#include "polozka.h"
#include "vysledek_ulozeni.h"

// Files and folders, as each system provides them. Failures are thrown as
// exceptions whose what() is the diagnostic the user sees.

// The line end of saved text files on this system.
extern const std::string_view konec_radku;

// The characters that separate folders in a path on this system, the one
// that completion adds first.
extern const std::string_view oddelovace_slozek;

// Saves `obsah` as a new file at `cesta`, synced to the disk with its name.
// Anything already at the name, a symbolic link whose target is missing
// among it, makes it `obsazeno`, and so does anything that comes there
// meanwhile: nothing is ever replaced. The name appears only once the file
// is whole, so a failed save leaves no partial file under it; once the name
// holds the sheet, nothing at the name is removed again, whatever fails
// after. Calls that a signal interrupts are made again. The caller holds
// interrupts back over it (preruseni.h). Every failure is thrown, its what()
// naming what failed and exactly what is on the disk.
Ulozeni uloz_novy(const std::string& cesta, std::string_view obsah);

// The user's home folder, which "~" stands for in a file name typed: HOME,
// or on Windows USERPROFILE; "" where it is not set.
std::string domovska_slozka();

// The entries of the folder `slozka` ("" for the current one); none where it
// can't be read.
std::vector<Polozka> polozky_slozky(const std::string& slozka);

#endif  // POSTAVY_SOUBORY_H_
