#include <algorithm>
#include <array>
#include <string>

#include "proces.h"
#include "spolecne_windows.h"
#include "text.h"

void priprav_proces() { obsluhuj_preruseni(); }

std::size_t cti_vstup(char* data, std::size_t n) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  DWORD precteno = 0;
  DWORD kolik = static_cast<DWORD>(std::min<std::size_t>(n, 1 << 30));
  if (!ReadFile(h, data, kolik, &precteno, nullptr)) {
    DWORD kod = GetLastError();
    // A pipe whose writer has finished ends this way.
    if (kod == ERROR_BROKEN_PIPE) return 0;
    selhalo(kod, "nelze číst standardní vstup");
  }
  return precteno;
}

void pis_vystup(std::string_view data) {
  HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  // A file or a pipe gets the line ends that a saved sheet has.
  static bool po_cr = false;
  std::string prevedena;
  if (!je_konzole(h)) {
    prevedena = s_cr_lf(data, &po_cr);
    data = prevedena;
  }
  if (const DWORD kod = zapis_vse(h, data))
    selhalo(kod, "nelze zapisovat na standardní výstup");
}

// A file or a pipe gets CR LF here too; piece by piece, so that the message
// of memory running out needs none.
void pis_chybu(std::string_view data) {
  HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
  if (je_konzole(h)) {
    zapis_vse(h, data);
    return;
  }
  static bool po_cr = false;
  std::size_t od = 0;
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '\n' || (i > 0 ? data[i - 1] == '\r' : po_cr)) continue;
    zapis_vse(h, data.substr(od, i - od));
    zapis_vse(h, "\r");
    od = i;
  }
  zapis_vse(h, data.substr(od));
  if (!data.empty()) po_cr = data.back() == '\r';
}

bool na_terminalu() {
  return je_konzole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
         je_konzole(GetStdHandle(STD_ERROR_HANDLE));
}

void pred_koncem(int stav, std::size_t nepouzito) {
  HANDLE vstup = GetStdHandle(STD_INPUT_HANDLE);
  if (stav == 0) {
    if (nepouzito == 0 || GetFileType(vstup) != FILE_TYPE_DISK) return;
    LARGE_INTEGER posun;
    posun.QuadPart = -static_cast<LONGLONG>(nepouzito);
    SetFilePointerEx(vstup, posun, nullptr, FILE_CURRENT);
    return;
  }
  std::array<DWORD, 2> procesy{};
  if (GetConsoleProcessList(procesy.data(), 2) != 1) return;
  if (!je_konzole(vstup) || !je_konzole(GetStdHandle(STD_ERROR_HANDLE))) return;
  pis_chybu("Stiskněte Enter, okno se zavře.");
  RezimCteni rezim(vstup);
  std::array<wchar_t, 256> radek{};
  DWORD precteno = 0;
  ReadConsoleW(vstup, radek.data(), static_cast<DWORD>(radek.size()), &precteno,
               nullptr);
}
