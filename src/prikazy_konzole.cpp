#include "prikazy_konzole.h"

namespace {

using Druh = PrikazKonzole::Druh;

void pridej(Druh druh, std::size_t pocet, std::vector<PrikazKonzole>* prikazy) {
  prikazy->push_back({druh, pocet, {}});
}

// The sequence that begins at `bajty[i]`, after its CSI; where it ends.
std::size_t sekvence(std::string_view bajty, std::size_t i,
                     std::vector<PrikazKonzole>* prikazy) {
  std::string parametry;
  while (i < bajty.size() && bajty[i] >= 0x20 && bajty[i] < 0x40)
    parametry += bajty[i++];
  if (i == bajty.size()) return i;
  const bool cislo =
      parametry.find_first_not_of("0123456789") == std::string::npos;
  const std::size_t n = cislo && !parametry.empty() ? std::stoul(parametry) : 1;
  switch (cislo ? bajty[i] : '\0') {
    case 'A':
      pridej(Druh::nahoru, n, prikazy);
      break;
    case 'C':
      pridej(Druh::vpravo, n, prikazy);
      break;
    case 'D':
      pridej(Druh::vlevo, n, prikazy);
      break;
    case 'K':
      if (parametry.empty()) pridej(Druh::smaz_do_konce, 0, prikazy);
      break;
    case 'J':
      if (parametry.empty()) pridej(Druh::smaz_pod, 0, prikazy);
      if (parametry == "2") pridej(Druh::smaz_obrazovku, 0, prikazy);
      break;
    default:
      break;  // the cursor home before an erase of all, and the rest
  }
  return i + 1;
}

}  // namespace

std::vector<PrikazKonzole> prikazy_konzole(std::string_view bajty) {
  std::vector<PrikazKonzole> prikazy;
  std::size_t i = 0;
  while (i < bajty.size()) {
    const char bajt = bajty[i];
    if (bajt == '\x1b') {
      if (i + 1 < bajty.size() && bajty[i + 1] == '[') {
        i = sekvence(bajty, i + 2, &prikazy);
      } else {
        ++i;
      }
      continue;
    }
    if (bajt == '\r' || bajt == '\n' || bajt == '\b') {
      if (bajt == '\b') {
        pridej(Druh::vlevo, 1, &prikazy);
      } else {
        pridej(bajt == '\r' ? Druh::na_zacatek : Druh::novy_radek, 0, &prikazy);
      }
      ++i;
      continue;
    }
    std::size_t konec = i;
    while (konec < bajty.size() &&
           (static_cast<unsigned char>(bajty[konec]) >= 0x20 ||
            bajty[konec] == '\t') &&
           bajty[konec] != 0x7F)
      ++konec;
    if (konec == i) {
      ++i;  // a control the editor does not write
      continue;
    }
    prikazy.push_back({Druh::text, 0, std::string(bajty.substr(i, konec - i))});
    i = konec;
  }
  return prikazy;
}
