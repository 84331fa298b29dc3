#include "vysledek_ulozeni.h"

#include <initializer_list>

namespace {

// The words said of more than one name.
constexpr std::string_view nelze_smazat = " zůstal na disku, nelze ho smazat: ";
constexpr std::string_view cizi_tam =
    " je teď soubor jiného programu, který se tam mezitím dostal; program ho "
    "nezměnil ani nesmazal.";
constexpr std::string_view cizi_pojmenovany =
    " je teď soubor jiného programu: buď se tam mezitím dostal, nebo mu ten "
    "název dal program, protože ho jiný program přejmenoval na dočasný "
    "název; program ho nezměnil ani nesmazal.";
constexpr std::string_view nelze_zjistit =
    " zůstal na disku; nelze zjistit, zda je to soubor tohoto uložení: ";
constexpr std::string_view cizi_odlozeny =
    " Soubor jiného programu, který se mezitím objevil pod názvem ";
constexpr std::string_view cizi_presunuty =
    " Soubor jiného programu, který se mezitím objevil pod dočasným názvem, "
    "je teď v ";
constexpr std::string_view nelze_vratit = "; vrátit ho nelze: ";

// What a part says, its pieces one after another.
void pis(Zapisovac* kam, std::initializer_list<std::string_view> kusy) {
  for (std::string_view kus : kusy) kam->pis(kus);
}

// The first sentence: whether the sheet is saved, and why not.
void hlavni_veta(Zapisovac* kam, std::string_view cesta, const Selhani& selhani,
                 Duvod duvod) {
  MistoDuvodu misto{};
  switch (selhani.pod_jmenem) {
    case PodJmenem::cela_postava:
      pis(kam, {"postava je celá uložena v ", cesta, "."});
      return;
    case PodJmenem::nesynchronizovano:
      pis(kam, {"postava je celá uložena v ", cesta,
                ", ale název nemusí přežít výpadek napájení: ",
                duvod(selhani.proc, &misto), "."});
      return;
    case PodJmenem::nezjisteno:
      pis(kam, {"nelze zjistit, zda je postava uložena v ", cesta, ": ",
                duvod(selhani.proc_pod_jmenem, &misto), "."});
      return;
    default:
      break;
  }
  pis(kam, {"postavu nelze uložit do ", cesta});
  // What is so there is the program's to say, not the system's "it exists"
  // of a name the player never gave.
  if (selhani.proc.krok == Krok::skryty_nazev) {
    kam->pis(": žádný ze zkoušených dočasných názvů není volný");
  } else if (selhani.proc.kod != 0) {
    pis(kam, {": ", duvod(selhani.proc, &misto)});
  }
  kam->pis("; postava nebyla uložena.");
}

void veta_pod_jmenem(Zapisovac* kam, std::string_view cesta,
                     const Selhani& selhani, Duvod duvod) {
  MistoDuvodu misto{};
  switch (selhani.pod_jmenem) {
    case PodJmenem::neuplny_soubor:
      pis(kam, {" Neúplný soubor ", cesta, nelze_smazat,
                duvod(selhani.proc_pod_jmenem, &misto), "."});
      break;
    case PodJmenem::cizi_soubor:
      pis(kam, {" Pod názvem ", cesta, cizi_tam});
      break;
    case PodJmenem::cizi_pojmenovany:
      pis(kam, {" Pod názvem ", cesta, cizi_pojmenovany});
      break;
    case PodJmenem::zmizel:
      pis(kam, {" Soubor ", cesta, " mezitím smazal jiný program."});
      break;
    case PodJmenem::neovereny:
      pis(kam, {" Soubor ", cesta, nelze_zjistit,
                duvod(selhani.proc_pod_jmenem, &misto), "."});
      break;
    case PodJmenem::nic:
    case PodJmenem::cela_postava:
    case PodJmenem::nesynchronizovano:
    case PodJmenem::nezjisteno:
      break;
  }
}

// The hidden path is the folder as the user named it, then the entry.
void veta_stranou(Zapisovac* kam, std::string_view cesta,
                  std::string_view slozka, std::string_view skryty,
                  const Selhani& selhani, Duvod duvod) {
  MistoDuvodu misto{};
  switch (selhani.stranou) {
    case Stranou::docasny:
      pis(kam, {" Dočasný soubor ", slozka, skryty, nelze_smazat,
                duvod(selhani.proc_stranou, &misto), "."});
      break;
    case Stranou::neuplny_soubor:
      pis(kam, {" Neúplný soubor ", slozka, skryty, nelze_smazat,
                duvod(selhani.proc_stranou, &misto), "."});
      break;
    case Stranou::cizi_soubor:
      pis(kam, {" Pod dočasným názvem ", slozka, skryty, cizi_tam});
      break;
    case Stranou::cizi_odlozeny:
      pis(kam, {cizi_odlozeny, cesta, ", je teď v ", slozka, skryty,
                nelze_vratit, duvod(selhani.proc_stranou, &misto), "."});
      break;
    case Stranou::cizi_presunuty:
      pis(kam, {cizi_presunuty, slozka, skryty, nelze_vratit,
                duvod(selhani.proc_stranou, &misto), "."});
      break;
    case Stranou::neovereny:
      pis(kam, {" Soubor ", slozka, skryty, nelze_zjistit,
                duvod(selhani.proc_stranou, &misto), "."});
      break;
    case Stranou::nic:
      break;
  }
}

}  // namespace

void vypis_selhani(std::string_view cesta, std::string_view slozka,
                   std::string_view skryty, const Selhani& selhani, Duvod duvod,
                   Zapisovac* kam) {
  hlavni_veta(kam, cesta, selhani, duvod);
  veta_pod_jmenem(kam, cesta, selhani, duvod);
  veta_stranou(kam, cesta, slozka, skryty, selhani, duvod);
  if (selhani.smazany != Smazany::nic) {
    MistoDuvodu misto{};
    if (selhani.smazany == Smazany::skryty) {
      pis(kam, {" Smazaný soubor ", slozka, skryty});
    } else {
      pis(kam, {" Smazaný soubor ", cesta});
    }
    pis(kam, {" se po výpadku napájení může vrátit: ",
              duvod(selhani.proc_smazany, &misto), "."});
  }
}
