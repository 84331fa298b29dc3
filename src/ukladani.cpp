#include "ukladani.h"

#include <utility>

#include "nazvy.h"

namespace {

// Hidden names tried before the save gives up: with random numbers, a
// name taken is most likely someone's doing.
constexpr int pokusu_o_nazev = 100;

}  // namespace

Ukladani::Ukladani(SlozkaUlozeni* slozka, std::string jmeno,
                   std::function<std::uint64_t()> nahoda)
    : slozka_(*slozka), jmeno_(std::move(jmeno)), nahoda_(std::move(nahoda)) {}

std::optional<Ulozeni> Ukladani::proved(std::string_view obsah) {
  Vysledek vysledek = slozka_.otevri();
  if (vysledek.stav != Stav::hotovo) {
    selhalo({vysledek.kod, Krok::slozka});
    return std::nullopt;
  }
  // Anything at the name, a symbolic link whose target is missing among
  // it, is asked again for, before any creation.
  vysledek = slozka_.volno(jmeno_);
  if (vysledek.stav == Stav::obsazeno) return Ulozeni::obsazeno;
  if (vysledek.stav != Stav::nic) {
    selhalo({vysledek.kod, Krok::kontrola});
    return std::nullopt;
  }
  Konec konec = bez_jmena(obsah);
  if (konec == Konec::jinak) konec = s_docasnym(obsah);
  if (konec == Konec::jinak) konec = primo(obsah);
  switch (konec) {
    case Konec::ulozeno:
      return Ulozeni::ulozeno;
    case Konec::obsazeno:
      return Ulozeni::obsazeno;
    case Konec::selhalo:
    case Konec::jinak:
      break;
  }
  return std::nullopt;
}

// A file without a name, which vanishes with the process should anything
// end it before it is named by what it is.
Ukladani::Konec Ukladani::bez_jmena(std::string_view obsah) {
  Vysledek vysledek = slozka_.vytvor_bez_jmena();
  if (vysledek.stav == Stav::nejde) return Konec::jinak;
  if (vysledek.stav != Stav::hotovo)
    return selhalo({vysledek.kod, Krok::vytvoreni});
  vysledek = slozka_.zapis(obsah);
  if (vysledek.stav != Stav::hotovo) {
    slozka_.zavri();
    return selhalo({vysledek.kod, Krok::zapis});
  }
  vysledek = slozka_.pojmenuj_otevreny(jmeno_);
  // A link of the open file may yet name another (a file system served by
  // path links whatever is at a path): the name is checked all the same.
  if (vysledek.stav == Stav::hotovo) return overeno(slozka_.je_nas(jmeno_));
  slozka_.zavri();
  if (vysledek.stav == Stav::obsazeno) return Konec::obsazeno;
  // An unnamed file has no other way to a name.
  return selhalo({vysledek.kod, Krok::pojmenovani});
}

// A hidden temporary file, named by what it is where the system can, else
// linked or renamed by its name, and then checked.
Ukladani::Konec Ukladani::s_docasnym(std::string_view obsah) {
  Vysledek vysledek;
  for (int pokus = 0; pokus < pokusu_o_nazev; ++pokus) {
    novy_skryty_nazev();
    vysledek = slozka_.vytvor(skryty_);
    if (vysledek.stav != Stav::obsazeno) break;
  }
  // The hidden name is longer than the final one, which may yet fit.
  if (vysledek.stav == Stav::nejde) return Konec::jinak;
  if (vysledek.stav == Stav::obsazeno)
    return selhalo({vysledek.kod, Krok::skryty_nazev});
  if (vysledek.stav != Stav::hotovo)
    return selhalo({vysledek.kod, Krok::vytvoreni});
  ma_skryty_ = true;
  vysledek = slozka_.zapis(obsah);
  if (vysledek.stav != Stav::hotovo)
    return zahod_docasny({vysledek.kod, Krok::zapis}, Konec::selhalo);
  vysledek = slozka_.pojmenuj_otevreny(jmeno_);
  if (vysledek.stav != Stav::nejde) {
    if (vysledek.stav == Stav::hotovo)
      return overeno(slozka_.je_nas(jmeno_), true);
  } else {
    vysledek = slozka_.propoj(skryty_, jmeno_);
    // FAT has no links, but can rename without replacing; renamed, the file
    // leaves nothing under the hidden name.
    if (vysledek.stav == Stav::nejde) {
      vysledek = slozka_.prejmenuj(skryty_, jmeno_);
      if (vysledek.stav == Stav::hotovo) ma_skryty_ = false;
    }
    if (vysledek.stav == Stav::hotovo)
      return overeno(slozka_.je_nas(jmeno_), true);
  }
  const Chyba proc{vysledek.kod, Krok::pojmenovani};
  switch (vysledek.stav) {
    case Stav::obsazeno:
      return zahod_docasny(proc, Konec::obsazeno);
    case Stav::nejde:
      return zahod_docasny(proc, Konec::jinak);
    default:
      return zahod_docasny(proc, Konec::selhalo);
  }
}

// The last resort: the file is created under its name and written there.
Ukladani::Konec Ukladani::primo(std::string_view obsah) {
  // Made now, so that nothing between the creation and the removal of what
  // failed allocates: running out of memory can't leave a file behind.
  novy_skryty_nazev();
  ma_skryty_ = false;
  Vysledek vysledek = slozka_.vytvor(jmeno_);
  if (vysledek.stav == Stav::obsazeno) return Konec::obsazeno;
  if (vysledek.stav != Stav::hotovo)
    return selhalo({vysledek.kod, Krok::vytvoreni});
  vysledek = slozka_.zapis(obsah);
  if (vysledek.stav != Stav::hotovo)
    return zahod_neuplny({vysledek.kod, Krok::zapis});
  return overeno(slozka_.je_nas(jmeno_));
}

// The name was given: it holds the save's file, or the save failed and
// says what is there, leaving it as it is. Given `ze_skryteho`, from the
// hidden name, another program's file there may be one that was renamed
// onto the hidden name and then given the name by the save itself: which,
// can't be told.
Ukladani::Konec Ukladani::overeno(const Vysledek& overeni, bool ze_skryteho) {
  switch (overeni.stav) {
    case Stav::hotovo:
      return dokonci();
    case Stav::obsazeno:
      selhani_.pod_jmenem =
          ze_skryteho ? PodJmenem::cizi_pojmenovany : PodJmenem::cizi_soubor;
      break;
    case Stav::nic:
      selhani_.pod_jmenem = PodJmenem::zmizel;
      break;
    default:
      selhani_.pod_jmenem = PodJmenem::nezjisteno;
      selhani_.proc_pod_jmenem = {overeni.kod, Krok::overeni};
      break;
  }
  if (ma_skryty_) {
    smaz_skryty(Stranou::docasny, true);
  } else {
    slozka_.zavri();
  }
  return selhalo({});
}

// The name holds the save's file: what is left under the hidden name is
// removed, and the name synced. Nothing at the name is removed again,
// whatever fails from here on.
Ukladani::Konec Ukladani::dokonci() {
  if (ma_skryty_) smaz_skryty(Stranou::docasny, false);
  const Vysledek vysledek = slozka_.synchronizuj_jmeno();
  slozka_.zavri();
  if (vysledek.stav != Stav::hotovo) {
    selhani_.pod_jmenem = PodJmenem::nesynchronizovano;
    selhani_.proc = {vysledek.kod, Krok::synchronizace};
    if (smazano_ != Smazany::nic) {
      selhani_.smazany = smazano_;
      selhani_.proc_smazany = selhani_.proc;
    }
    return Konec::selhalo;
  }
  // Another program's file under the hidden name is no business of a save
  // that is whole.
  if (selhani_.stranou == Stranou::nic ||
      selhani_.stranou == Stranou::cizi_soubor)
    return Konec::ulozeno;
  selhani_.pod_jmenem = PodJmenem::cela_postava;
  return Konec::selhalo;
}

// The temporary file, before the name holds it, is removed; `jinak` is what
// the save came to where nothing stays.
Ukladani::Konec Ukladani::zahod_docasny(Chyba proc, Konec jinak) {
  smaz_skryty(Stranou::docasny, true);
  if (jinak != Konec::selhalo && selhani_.stranou == Stranou::nic) return jinak;
  return selhalo(proc);
}

// Removes the incomplete file made under the name, and nothing else: a file
// renamed onto the name meanwhile is someone else's and stays. The name is
// first taken aside to the hidden one, so that what is checked is what is
// removed; anything else gets its name back. Where the folder can't rename
// without replacing, the name is checked, then removed, and a rename
// between the two can't be ruled out.
Ukladani::Konec Ukladani::zahod_neuplny(Chyba proc) {
  Vysledek vysledek = slozka_.prejmenuj(jmeno_, skryty_);
  if (vysledek.stav == Stav::hotovo) {
    const Vysledek nas = slozka_.je_nas(skryty_);
    slozka_.zavri();
    if (nas.stav == Stav::hotovo) {
      // Where the folder's sync fails, the rename aside may be lost with
      // the removal: what may come back is the name.
      if (!smaz(skryty_, Smazany::pod_jmenem, &selhani_.proc_stranou))
        selhani_.stranou = Stranou::neuplny_soubor;
    } else if (nas.stav == Stav::obsazeno) {
      vysledek = slozka_.prejmenuj(skryty_, jmeno_);
      if (vysledek.stav == Stav::hotovo) {
        selhani_.pod_jmenem = PodJmenem::cizi_soubor;
      } else if (vysledek.stav != Stav::nic) {
        selhani_.stranou = Stranou::cizi_odlozeny;
        selhani_.proc_stranou = {vysledek.kod, Krok::pojmenovani};
      }
    } else if (nas.stav != Stav::nic) {
      selhani_.stranou = Stranou::neovereny;
      selhani_.proc_stranou = {nas.kod, Krok::overeni};
    }
    return selhalo(proc);
  }
  if (vysledek.stav == Stav::nic) {
    slozka_.zavri();
    return selhalo(proc);
  }
  // Not taken aside, the file stays; what is said of it is what is there.
  const Vysledek nas = slozka_.je_nas(jmeno_);
  slozka_.zavri();
  Chyba proc_mazani{vysledek.kod, Krok::mazani};
  if (vysledek.stav != Stav::chyba && nas.stav == Stav::hotovo &&
      smaz(jmeno_, Smazany::pod_jmenem, &proc_mazani))
    return selhalo(proc);
  zustalo_pod_jmenem(nas, proc_mazani);
  return selhalo(proc);
}

// Records what stayed under the name, as `nas` found it: the save's own
// file, which stayed for `proc`, another program's, or one not told.
void Ukladani::zustalo_pod_jmenem(const Vysledek& nas, Chyba proc) {
  switch (nas.stav) {
    case Stav::hotovo:
      selhani_.pod_jmenem = PodJmenem::neuplny_soubor;
      selhani_.proc_pod_jmenem = proc;
      break;
    case Stav::obsazeno:
      selhani_.pod_jmenem = PodJmenem::cizi_soubor;
      break;
    case Stav::nic:
      break;
    default:
      selhani_.pod_jmenem = PodJmenem::neovereny;
      selhani_.proc_pod_jmenem = {nas.kod, Krok::overeni};
      break;
  }
}

// Removes the hidden name where it still holds the save's file, closing the
// file first where `zavrit`; records what stayed there as `zustal`. It is
// first taken aside to a fresh hidden name, so that what is checked is what
// is removed: a file that another program renames onto the hidden name
// meanwhile stays, and one found taken aside goes back. Where the folder
// can't rename so, the name is checked, then removed, and a rename between
// the two can't be ruled out.
void Ukladani::smaz_skryty(Stranou zustal, bool zavrit) {
  // Of the same length as the hidden name, and so made without allocating.
  prepis_cislo(&stranou_, nahoda_());
  const Vysledek odlozeni = slozka_.prejmenuj(skryty_, stranou_);
  if (odlozeni.stav == Stav::nic) {
    // Renamed to the name, or removed by someone else.
    if (zavrit) slozka_.zavri();
    return;
  }
  const bool odlozen = odlozeni.stav == Stav::hotovo;
  if (odlozen) std::swap(skryty_, stranou_);
  const Vysledek nas = slozka_.je_nas(skryty_);
  if (zavrit) slozka_.zavri();
  zustalo_stranou(nas, zustal, odlozen);
}

// What `nas` found at the hidden name, or where the file was taken aside:
// the save's file is removed, another program's put back where it came.
void Ukladani::zustalo_stranou(const Vysledek& nas, Stranou zustal,
                               bool odlozen) {
  switch (nas.stav) {
    case Stav::hotovo:
      if (!smaz(skryty_, Smazany::skryty, &selhani_.proc_stranou))
        selhani_.stranou = zustal;
      break;
    case Stav::obsazeno: {
      selhani_.stranou = Stranou::cizi_soubor;
      if (!odlozen) break;
      const Vysledek zpet = slozka_.prejmenuj(skryty_, stranou_);
      if (zpet.stav == Stav::hotovo) {
        std::swap(skryty_, stranou_);
      } else if (zpet.stav != Stav::nic) {
        selhani_.stranou = Stranou::cizi_presunuty;
        selhani_.proc_stranou = {zpet.kod, Krok::pojmenovani};
      }
      break;
    }
    case Stav::nic:
      // Removed by someone else.
      break;
    default:
      selhani_.stranou = Stranou::neovereny;
      selhani_.proc_stranou = {nas.kod, Krok::overeni};
      break;
  }
}

// Removes `nazev`, which holds the save's file, as `co`: false, with why in
// `proc`, where it stays. One removed meanwhile by someone else is gone.
bool Ukladani::smaz(const std::string& nazev, Smazany co, Chyba* proc) {
  const Vysledek vysledek = slozka_.smaz(nazev);
  if (vysledek.stav == Stav::hotovo) smazano_ = co;
  if (vysledek.stav == Stav::hotovo || vysledek.stav == Stav::nic) return true;
  *proc = {vysledek.kod, Krok::mazani};
  return false;
}

// The save failed for `proc`: what it removed on the way stays removed, as
// far as the folder can be synced, before an interrupt held back meanwhile
// ends the program.
Ukladani::Konec Ukladani::selhalo(Chyba proc) {
  selhani_.proc = proc;
  const Vysledek vysledek = slozka_.synchronizuj();
  if (vysledek.stav == Stav::chyba && smazano_ != Smazany::nic) {
    selhani_.smazany = smazano_;
    selhani_.proc_smazany = {vysledek.kod, Krok::synchronizace};
  }
  return Konec::selhalo;
}

void Ukladani::novy_skryty_nazev() {
  skryty_ = docasny_nazev(jmeno_, nahoda_(), "/");
  stranou_ = skryty_;
}

std::string Ukladani::zprava(std::string_view cesta, Duvod duvod) const {
  ZapisDoTextu zprava;
  vypis_selhani(cesta, cesta.substr(0, cesta.size() - jmeno_.size()), skryty_,
                selhani_, duvod, &zprava);
  return zprava.text;
}

SelhaniUlozeni Ukladani::selhani_ulozeni(std::string cesta, Duvod duvod) {
  const std::size_t slozka = cesta.size() - jmeno_.size();
  return {std::move(cesta), slozka, std::move(skryty_), selhani_, duvod};
}
