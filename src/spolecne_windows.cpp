#include "spolecne_windows.h"

#include <algorithm>
#include <stdexcept>

namespace {

// One console read or write is kept well below the size some consoles refuse.
constexpr DWORD nejvic_najednou = 16 * 1024;

// A write that succeeds without taking anything would be retried forever.
bool nepokrocilo() {
  SetLastError(ERROR_WRITE_FAULT);
  return false;
}

}  // namespace

std::wstring na_utf16(std::string_view text) {
  if (text.empty()) return std::wstring();
  int delka = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0);
  std::wstring vysledek(static_cast<std::size_t>(delka), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &vysledek[0], delka);
  return vysledek;
}

std::string na_utf8(std::wstring_view text) {
  if (text.empty()) return std::string();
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

bool zapis_vse(HANDLE h, std::string_view data) {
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
        return false;
      if (zapsano == 0) return nepokrocilo();
      zbytek.remove_prefix(zapsano);
    }
    return true;
  }
  while (!data.empty()) {
    DWORD zapsano = 0;
    DWORD kolik =
        static_cast<DWORD>(std::min<std::size_t>(data.size(), 1 << 30));
    if (!WriteFile(h, data.data(), kolik, &zapsano, nullptr)) return false;
    if (zapsano == 0) return nepokrocilo();
    data.remove_prefix(zapsano);
  }
  return true;
}
