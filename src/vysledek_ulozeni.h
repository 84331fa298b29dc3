#ifndef POSTAVY_VYSLEDEK_ULOZENI_H_
#define POSTAVY_VYSLEDEK_ULOZENI_H_

#include <string>
#include <string_view>

// What a step of a save came to, and what a failed save left on the disk,
// as both systems' saves report them; `Chyba` is the system's error code
// (errno, or Windows' own).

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

// What a failed save left on the disk: under the name, and a hidden file
// (the temporary one, or an incomplete one taken aside from the name) where
// it could not be removed.
template <typename Chyba>
struct ZbytekUlozeni {
  PodJmenem pod_jmenem = PodJmenem::nic;
  bool docasny = false;  // the hidden file
  Chyba chyba = 0;       // why the first of them could not be removed
};

// What a step of a save came to.
template <typename Chyba>
struct VysledekKroku {
  enum class Stav {
    dal,       // done: the save goes on
    ulozeno,   // the file is whole under its name, and the name is synced
    obsazeno,  // something else took the name first; nothing was left
    nejde,     // the file system can't do it this way; nothing was left
    selhalo,
  };
  Stav stav = Stav::selhalo;
  Chyba chyba = 0;             // why it failed; 0 where only a removal did
  bool pri_vytvoreni = false;  // the file could not be made at all
  ZbytekUlozeni<Chyba> zbytek;

  static constexpr VysledekKroku s_cim(Stav stav) {
    return {stav, 0, false, {}};
  }
  static constexpr VysledekKroku selhani(Chyba kod,
                                         ZbytekUlozeni<Chyba> zbytek = {}) {
    return {Stav::selhalo, kod, false, zbytek};
  }
  static constexpr VysledekKroku nevytvoreno(Chyba kod) {
    return {Stav::selhalo, kod, true, {}};
  }
};

#endif  // POSTAVY_VYSLEDEK_ULOZENI_H_
