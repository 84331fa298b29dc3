#ifndef POSTAVY_SLOZKA_ULOZENI_H_
#define POSTAVY_SLOZKA_ULOZENI_H_

#include <string>
#include <string_view>

#include "vysledek_ulozeni.h"

// The folder of one save and the one file the save writes in it, as a
// system gives them: each call says what it came to, and nothing else.
// Names are entries of the folder. Calls that a signal interrupts are made
// again.

// What a call came to.
enum class Stav {
  hotovo,    // done
  obsazeno,  // something is at the name it was to make, or the entry is
             // another file than the save's
  nic,       // nothing is at the name
  nejde,     // the folder can't do it this way
  chyba,     // it failed: `kod` says why
};

struct Vysledek {
  Stav stav = Stav::hotovo;
  KodChyby kod = 0;  // the system's code, for every outcome but hotovo
};

class SlozkaUlozeni {
 public:
  virtual ~SlozkaUlozeni() = default;

  // Opens the folder for the save: where calls can be made relative to it
  // (POSIX), it then stays what the save's path named whatever is renamed
  // meanwhile; elsewhere (Windows) it is held so that it can't be renamed
  // or removed, and entries are named by the path.
  virtual Vysledek otevri() = 0;
  // Whether anything at all is at `nazev` (a symbolic link whose target is
  // missing too): nic, or obsazeno.
  virtual Vysledek volno(const std::string& nazev) = 0;

  // Creates the save's file without a name, in the folder: hotovo, or
  // nejde where the folder has no such files.
  virtual Vysledek vytvor_bez_jmena() = 0;
  // Creates the save's file as `nazev`, never opening what is there:
  // hotovo, obsazeno, or nejde where the folder can't hold the name.
  virtual Vysledek vytvor(const std::string& nazev) = 0;
  // Writes `obsah` to the file and puts it on the disk.
  virtual Vysledek zapis(std::string_view obsah) = 0;

  // Gives the open file itself the name `nazev`, replacing nothing, by a
  // link or a rename of what it is, not of a name: hotovo, obsazeno, or
  // nejde where the system can't.
  virtual Vysledek pojmenuj_otevreny(const std::string& nazev) = 0;
  // Links the entry `z` as `na`, replacing nothing: hotovo, obsazeno, nic
  // where `z` is gone, or nejde where the folder has no links.
  virtual Vysledek propoj(const std::string& z, const std::string& na) = 0;
  // Renames the entry `z` to `na`, replacing nothing: hotovo, obsazeno, nic
  // where `z` is gone, or nejde where the folder can't rename so.
  virtual Vysledek prejmenuj(const std::string& z, const std::string& na) = 0;
  // Whether the entry `nazev` is the open file: hotovo where it is,
  // obsazeno where it is another, nic where nothing is there.
  virtual Vysledek je_nas(const std::string& nazev) = 0;
  // Removes the entry `nazev`: hotovo, or nic where nothing was there.
  virtual Vysledek smaz(const std::string& nazev) = 0;

  // Puts the open file's new name on the disk.
  virtual Vysledek synchronizuj_jmeno() = 0;
  // Puts the folder's entries on the disk: hotovo, or nejde where the
  // folder's file system can't sync folders.
  virtual Vysledek synchronizuj() = 0;
  // Closes the file. Once its data and its name are synced, nothing that
  // closing says can undo them.
  virtual void zavri() = 0;
};

#endif  // POSTAVY_SLOZKA_ULOZENI_H_
