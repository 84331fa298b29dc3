#include "vysledek_ulozeni.h"

#include <string>

namespace {

// The first sentence: whether the sheet is saved, and why not.
void hlavni_veta(std::string* zprava, std::string_view cesta,
                 const Selhani& selhani, Duvod duvod) {
  switch (selhani.pod_jmenem) {
    case PodJmenem::cela_postava:
      zprava->append("postava je celá uložena v ").append(cesta).append(".");
      return;
    case PodJmenem::nesynchronizovano:
      zprava->append("postava je celá uložena v ")
          .append(cesta)
          .append(", ale název nemusí přežít výpadek napájení: ")
          .append(duvod(selhani.proc))
          .append(".");
      return;
    case PodJmenem::nezjisteno:
      zprava->append("nelze zjistit, zda je postava uložena v ")
          .append(cesta)
          .append(": ")
          .append(duvod(selhani.proc_pod_jmenem))
          .append(".");
      return;
    default:
      break;
  }
  zprava->append("postavu nelze uložit do ").append(cesta);
  // What is so there is the program's to say, not the system's "it exists"
  // of a name the player never gave.
  if (selhani.proc.krok == Krok::skryty_nazev) {
    zprava->append(": žádný ze zkoušených dočasných názvů není volný");
  } else if (selhani.proc.kod != 0) {
    zprava->append(": ").append(duvod(selhani.proc));
  }
  zprava->append("; postava nebyla uložena.");
}

void veta_pod_jmenem(std::string* zprava, std::string_view cesta,
                     const Selhani& selhani, Duvod duvod) {
  switch (selhani.pod_jmenem) {
    case PodJmenem::neuplny_soubor:
      zprava->append(" Neúplný soubor ")
          .append(cesta)
          .append(" zůstal na disku, nelze ho smazat: ")
          .append(duvod(selhani.proc_pod_jmenem))
          .append(".");
      break;
    case PodJmenem::cizi_soubor:
      zprava->append(" Pod názvem ")
          .append(cesta)
          .append(
              " je teď soubor jiného programu, který se tam mezitím "
              "dostal; program ho nezměnil ani nesmazal.");
      break;
    case PodJmenem::cizi_pojmenovany:
      zprava->append(" Pod názvem ")
          .append(cesta)
          .append(
              " je teď soubor jiného programu: buď se tam mezitím dostal, "
              "nebo mu ten název dal program, protože ho jiný program "
              "přejmenoval na dočasný název; program ho nezměnil ani "
              "nesmazal.");
      break;
    case PodJmenem::zmizel:
      zprava->append(" Soubor ")
          .append(cesta)
          .append(" mezitím smazal jiný program.");
      break;
    case PodJmenem::neovereny:
      zprava->append(" Soubor ")
          .append(cesta)
          .append(
              " zůstal na disku; nelze zjistit, zda je to soubor tohoto "
              "uložení: ")
          .append(duvod(selhani.proc_pod_jmenem))
          .append(".");
      break;
    case PodJmenem::nic:
    case PodJmenem::cela_postava:
    case PodJmenem::nesynchronizovano:
    case PodJmenem::nezjisteno:
      break;
  }
}

void veta_stranou(std::string* zprava, std::string_view cesta,
                  std::string_view skryty, const Selhani& selhani,
                  Duvod duvod) {
  switch (selhani.stranou) {
    case Stranou::docasny:
      zprava->append(" Dočasný soubor ")
          .append(skryty)
          .append(" zůstal na disku, nelze ho smazat: ")
          .append(duvod(selhani.proc_stranou))
          .append(".");
      break;
    case Stranou::neuplny_soubor:
      zprava->append(" Neúplný soubor ")
          .append(skryty)
          .append(" zůstal na disku, nelze ho smazat: ")
          .append(duvod(selhani.proc_stranou))
          .append(".");
      break;
    case Stranou::cizi_soubor:
      zprava->append(" Pod dočasným názvem ")
          .append(skryty)
          .append(
              " je teď soubor jiného programu, který se tam mezitím "
              "dostal; program ho nezměnil ani nesmazal.");
      break;
    case Stranou::cizi_odlozeny:
      zprava
          ->append(
              " Soubor jiného programu, který se mezitím objevil pod "
              "názvem ")
          .append(cesta)
          .append(", je teď v ")
          .append(skryty)
          .append("; vrátit ho nelze: ")
          .append(duvod(selhani.proc_stranou))
          .append(".");
      break;
    case Stranou::cizi_presunuty:
      zprava
          ->append(
              " Soubor jiného programu, který se mezitím objevil pod "
              "dočasným názvem, je teď v ")
          .append(skryty)
          .append("; vrátit ho nelze: ")
          .append(duvod(selhani.proc_stranou))
          .append(".");
      break;
    case Stranou::neovereny:
      zprava->append(" Soubor ")
          .append(skryty)
          .append(
              " zůstal na disku; nelze zjistit, zda je to soubor tohoto "
              "uložení: ")
          .append(duvod(selhani.proc_stranou))
          .append(".");
      break;
    case Stranou::nic:
      break;
  }
}

}  // namespace

std::string zprava_o_selhani(std::string_view cesta, std::string_view skryty,
                             const Selhani& selhani, Duvod duvod) {
  std::string zprava;
  hlavni_veta(&zprava, cesta, selhani, duvod);
  veta_pod_jmenem(&zprava, cesta, selhani, duvod);
  veta_stranou(&zprava, cesta, skryty, selhani, duvod);
  if (selhani.smazany != Smazany::nic) {
    zprava.append(" Smazaný soubor ")
        .append(selhani.smazany == Smazany::skryty ? skryty : cesta)
        .append(" se po výpadku napájení může vrátit: ")
        .append(duvod(selhani.proc_smazany))
        .append(".");
  }
  return zprava;
}
