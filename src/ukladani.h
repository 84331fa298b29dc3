#ifndef POSTAVY_UKLADANI_H_
#define POSTAVY_UKLADANI_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "slozka_ulozeni.h"
#include "vysledek_ulozeni.h"

// One save of a new file, the same on every system. The sheet is written
// where nobody sees it, put on the disk, and only then given its name,
// which never replaces anything; a name given by name is checked to hold
// the file the save wrote, what is left is removed and the folder synced.
// So whatever ends the program, even a power cut, the name holds the whole
// sheet or nothing of the save's; nothing of another program's is removed.
class Ukladani {
 public:
  // Saves into the entry `jmeno` of `slozka`, taking the numbers of hidden
  // names from `nahoda`.
  Ukladani(SlozkaUlozeni* slozka, std::string jmeno,
           std::function<std::uint64_t()> nahoda);

  // Saves `obsah`: what it came to, or nothing where it failed.
  std::optional<Ulozeni> proved(std::string_view obsah);

  // After a failure: what it left.
  const Selhani& selhani() const { return selhani_; }
  // The diagnostic of a failure, naming the path `cesta` as the user typed
  // it, whose last part is the save's entry.
  std::string zprava(std::string_view cesta, Duvod duvod) const;
  // The failure to throw, with `cesta` made before the save: taking what
  // the save holds, it allocates nothing.
  SelhaniUlozeni selhani_ulozeni(std::string cesta, Duvod duvod);

 private:
  // What a way of saving came to.
  enum class Konec {
    ulozeno,
    obsazeno,
    selhalo,
    jinak,  // the folder can't save this way, and nothing was left
  };

  Konec bez_jmena(std::string_view obsah);
  Konec s_docasnym(std::string_view obsah);
  Konec primo(std::string_view obsah);
  Konec overeno(const Vysledek& overeni, bool ze_skryteho = false);
  Konec dokonci();
  Konec zahod_docasny(Chyba proc, Konec jinak);
  Konec zahod_neuplny(Chyba proc);
  void zustalo_pod_jmenem(const Vysledek& nas, Chyba proc);
  void smaz_skryty(Stranou zustal, bool zavrit);
  void zustalo_stranou(const Vysledek& nas, Stranou zustal, bool odlozen);
  bool smaz(const std::string& nazev, Smazany co, Chyba* proc);
  Konec selhalo(Chyba proc);
  void novy_skryty_nazev();

  SlozkaUlozeni& slozka_;
  const std::string jmeno_;
  std::function<std::uint64_t()> nahoda_;
  std::string skryty_;      // the hidden name of the save's file, if any
  std::string stranou_;     // room for the name it is taken aside to
  bool ma_skryty_ = false;  // whether the file was made under it
  Smazany smazano_ = Smazany::nic;  // what the save removed by a name
  Selhani selhani_;
};

#endif  // POSTAVY_UKLADANI_H_
