#include "spolecne_windows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

namespace {

// One console read or write is kept well below the size some consoles refuse.
constexpr DWORD nejvic_najednou = 16 * 1024;

// What a write that succeeds without taking anything comes to, as it would
// be retried for ever.
constexpr DWORD nepokrocilo = ERROR_WRITE_FAULT;

// Set once an interrupt has come, before the program is ended for it.
std::atomic<bool> preruseno{false};

// The console modes that the program changed, input's and the one it draws
// on, to be put back on every way out.
struct ZmenenyRezim {
  HANDLE konzole = nullptr;
  std::atomic<bool> zmenen{false};
  DWORD puvodni = 0;
};
std::array<ZmenenyRezim, 2> rezimy;
// Held while a mode is changed, and for good by an interrupt that ends the
// program: no mode is set after those found are put back.
SRWLOCK zamek_rezimu = SRWLOCK_INIT;

void vrat_rezimy() {
  for (ZmenenyRezim& zmena : rezimy)
    if (zmena.zmenen.exchange(false))
      SetConsoleMode(zmena.konzole, zmena.puvodni);
}

// Ctrl+C, Ctrl+Break or the console window closing: the program ends as the
// system's own handler would end it, but never while it is held back. The
// system calls this on a thread of its own.
BOOL WINAPI pri_preruseni(DWORD /*udalost*/) {
  preruseno = true;
  pockej_na_zadrzena_preruseni();
  AcquireSRWLockExclusive(&zamek_rezimu);
  vrat_rezimy();
  // Whatever the shell writes next goes on a line of its own.
  HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
  if (je_konzole(vystup)) zapis_vse(vystup, "\r\n");
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void obsluhuj_preruseni() { SetConsoleCtrlHandler(pri_preruseni, TRUE); }

void pockej_na_konec() {
  for (int i = 0; i < 50 && !preruseno; ++i) Sleep(100);
  if (preruseno) Sleep(INFINITE);
}

bool nastav_rezim(HANDLE konzole, DWORD rezim) {
  const bool vstupni = konzole == GetStdHandle(STD_INPUT_HANDLE);
  ZmenenyRezim& zmena = rezimy[vstupni ? 0 : 1];
  AcquireSRWLockExclusive(&zamek_rezimu);
  DWORD ted = 0;
  bool nastaveno = GetConsoleMode(konzole, &ted) != 0;
  if (nastaveno && ted != rezim) {
    nastaveno = SetConsoleMode(konzole, rezim) != 0;
    if (nastaveno && !zmena.zmenen) {
      zmena.konzole = konzole;
      zmena.puvodni = ted;
      zmena.zmenen = true;
    }
  }
  ReleaseSRWLockExclusive(&zamek_rezimu);
  return nastaveno;
}

void obnov_rezimy() {
  AcquireSRWLockExclusive(&zamek_rezimu);
  vrat_rezimy();
  ReleaseSRWLockExclusive(&zamek_rezimu);
}

RezimCteni::RezimCteni(HANDLE h) {
  DWORD rezim = 0;
  if (h != GetStdHandle(STD_INPUT_HANDLE) || !GetConsoleMode(h, &rezim)) return;
  nastav_rezim(h, rezim | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                      ENABLE_PROCESSED_INPUT);
}

RezimCteni::~RezimCteni() { obnov_rezimy(); }

std::wstring na_utf16(std::string_view text) {
  if (text.empty()) return {};
  int delka = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0);
  std::wstring vysledek(static_cast<std::size_t>(delka), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &vysledek[0], delka);
  return vysledek;
}

std::string na_utf8(std::wstring_view text) {
  if (text.empty()) return {};
  int delka = WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0,
                                  nullptr, nullptr);
  std::string vysledek(static_cast<std::size_t>(delka), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &vysledek[0], delka, nullptr, nullptr);
  return vysledek;
}

std::string popis_chyby(DWORD kod) {
  wchar_t* popis = nullptr;
  DWORD delka = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, kod, 0, reinterpret_cast<wchar_t*>(&popis), 0, nullptr);
  std::wstring text =
      delka > 0 ? std::wstring(popis, delka) : L"chyba " + std::to_wstring(kod);
  LocalFree(popis);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' ||
                           text.back() == L' ' || text.back() == L'.'))
    text.pop_back();
  return na_utf8(text);
}

void selhalo(DWORD kod, const std::string& co) {
  throw std::runtime_error(co + ": " + popis_chyby(kod));
}

bool je_konzole(HANDLE h) {
  DWORD rezim;
  return GetConsoleMode(h, &rezim) != 0;
}

DWORD zapis_vse(HANDLE h, std::string_view data, std::size_t* celkem) {
  if (je_konzole(h)) {
    // The console shows UTF-16 text rightly whatever its code page.
    std::wstring text = na_utf16(data);
    std::wstring_view zbytek = text;
    while (!zbytek.empty()) {
      DWORD zapsano = 0;
      DWORD kolik = static_cast<DWORD>(
          std::min<std::size_t>(zbytek.size(), nejvic_najednou));
      // Keep a surrogate pair within one write.
      if (kolik < zbytek.size() && IS_HIGH_SURROGATE(zbytek[kolik - 1]))
        --kolik;
      if (!WriteConsoleW(h, zbytek.data(), kolik, &zapsano, nullptr))
        return GetLastError();
      if (zapsano == 0) return nepokrocilo;
      zbytek.remove_prefix(zapsano);
    }
    return ERROR_SUCCESS;
  }
  while (!data.empty()) {
    DWORD zapsano = 0;
    DWORD kolik =
        static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 30));
    if (!WriteFile(h, data.data(), kolik, &zapsano, nullptr))
      return GetLastError();
    if (zapsano == 0) return nepokrocilo;
    data.remove_prefix(zapsano);
    if (celkem != nullptr) *celkem += zapsano;
  }
  return ERROR_SUCCESS;
}
