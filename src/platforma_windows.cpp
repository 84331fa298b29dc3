#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "nazvy.h"
#include "platforma.h"

namespace {

// One console read or write is kept well below the size some consoles refuse.
constexpr DWORD nejvic_najednou = 16 * 1024;

std::wstring na_utf16(std::string_view text) {
  if (text.empty()) return std::wstring();
  int delka = MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                  static_cast<int>(text.size()), nullptr, 0);
  std::wstring vysledek(static_cast<std::size_t>(delka), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                      &vysledek[0], delka);
  return vysledek;
}

// An unpaired surrogate becomes U+FFFD, so the result is well-formed UTF-8.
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

// The system's own words for `kod`, in the user's language.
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

[[noreturn]] void selhalo(DWORD kod, const std::string& co) {
  throw std::runtime_error(co + ": " + popis_chyby(kod));
}

bool je_konzole(HANDLE h) {
  DWORD rezim;
  return GetConsoleMode(h, &rezim) != 0;
}

// A write that succeeds without taking anything would be retried forever.
bool nepokrocilo() {
  SetLastError(ERROR_WRITE_FAULT);
  return false;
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

// Held while a file is being saved; the console's interrupts wait for it.
SRWLOCK ukladani = SRWLOCK_INIT;

class Ukladani {
 public:
  Ukladani() { AcquireSRWLockExclusive(&ukladani); }
  ~Ukladani() { ReleaseSRWLockExclusive(&ukladani); }
  Ukladani(const Ukladani&) = delete;
  Ukladani& operator=(const Ukladani&) = delete;
};

// Set once an interrupt has come, before the program is ended for it.
std::atomic<bool> preruseno{false};

// The console input mode that the program changed for a read, to be put back
// on every way out.
std::atomic<bool> rezim_zmenen{false};
DWORD puvodni_rezim = 0;

void obnov_rezim() {
  if (rezim_zmenen.exchange(false))
    SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), puvodni_rezim);
}

// Ctrl+C, Ctrl+Break or the console window closing: the program ends as the
// system's own handler would end it, but never in the middle of a save. The
// system calls this on a thread of its own.
BOOL WINAPI pri_preruseni(DWORD /*udalost*/) {
  preruseno = true;
  AcquireSRWLockExclusive(&ukladani);
  obnov_rezim();
  // Whatever the shell writes next goes on a line of its own.
  HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
  if (je_konzole(vystup)) zapis_vse(vystup, "\r\n");
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

// A read that an interrupt cut short: the handler's thread is ending the
// program. Should interrupts be ignored, no handler comes and reading goes on.
void pockej_na_konec() {
  for (int i = 0; i < 50 && !preruseno; ++i) Sleep(100);
  if (preruseno) Sleep(INFINITE);
}

// Removes the file at `nazev`; the error code, or 0.
DWORD smaz(const std::wstring& nazev) {
  return DeleteFileW(nazev.c_str()) ? 0 : GetLastError();
}

// Writes `obsah` to the new file `h`, syncs and closes it; the error code of
// the first step that failed, or 0.
DWORD zapis_na_disk(HANDLE h, std::string_view obsah) {
  DWORD chyba = 0;
  if (!zapis_vse(h, obsah) || !FlushFileBuffers(h)) chyba = GetLastError();
  if (!CloseHandle(h) && chyba == 0) chyba = GetLastError();
  return chyba;
}

// For as long as it lives, the console reads whole lines, shows what is typed
// and takes Ctrl+C as an interrupt, whatever mode another program left it in.
class RezimCteni {
 public:
  explicit RezimCteni(HANDLE h) {
    DWORD rezim = 0;
    if (!GetConsoleMode(h, &rezim)) return;
    DWORD potreba =
        rezim | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT;
    if (potreba != rezim && SetConsoleMode(h, potreba)) {
      puvodni_rezim = rezim;
      rezim_zmenen = true;
    }
  }
  ~RezimCteni() { obnov_rezim(); }
  RezimCteni(const RezimCteni&) = delete;
  RezimCteni& operator=(const RezimCteni&) = delete;
};

// A console line read whole as UTF-16 and handed out as UTF-8 bytes.
class Konzole {
 public:
  std::size_t cti(HANDLE h, char* data, std::size_t n) {
    if (vydano_ == radek_.size()) {
      if (konec_ || !nacti_radek(h)) return 0;
    }
    std::size_t kolik = std::min(n, radek_.size() - vydano_);
    radek_.copy(data, kolik, vydano_);
    vydano_ += kolik;
    return kolik;
  }

 private:
  // The console's line editor takes no more keys than the buffer it was
  // given holds, so it gets room for any line a person types.
  static constexpr DWORD velikost_kusu = 32 * 1024;

  bool nacti_radek(HANDLE h) {
    RezimCteni rezim(h);
    std::wstring radek;
    kus_.resize(velikost_kusu);
    // Tab wakes the read up: at the file-name question it completes, as in
    // cmd.exe; elsewhere it is dropped, as no answer holds a typed tab.
    CONSOLE_READCONSOLE_CONTROL rizeni{};
    rizeni.nLength = sizeof rizeni;
    rizeni.dwCtrlWakeupMask = 1U << L'\t';
    Doplnovani doplnovani;
    for (;;) {
      DWORD precteno = 0;
      SetLastError(ERROR_SUCCESS);
      BOOL precteno_bez_chyby =
          ReadConsoleW(h, &kus_[0], velikost_kusu, &precteno, &rizeni);
      DWORD kod = GetLastError();
      if (kod == ERROR_OPERATION_ABORTED) {
        pockej_na_konec();
        continue;
      }
      if (!precteno_bez_chyby) selhalo(kod, "nelze číst z konzole");
      rizeni.nInitialChars = 0;
      if (precteno == 0) break;
      // Woken by Tab, the read gives the line up to the cursor with the tab,
      // or, in some consoles, the whole line with the tab at the cursor.
      const std::size_t tab =
          std::wstring_view(kus_).substr(0, precteno).find(L'\t');
      if (radek.empty() && tab < precteno && kus_[precteno - 1] != L'\n') {
        std::wstring zacatek = kus_.substr(0, precteno).erase(tab, 1);
        if (doplnovat && tab + 1 == precteno)
          dopln_v_konzoli(&zacatek, &doplnovani);
        // What was typed, and completed, stays as the line's beginning.
        zacatek.copy(&kus_[0], zacatek.size());
        rizeni.nInitialChars = static_cast<ULONG>(zacatek.size());
        continue;
      }
      radek.append(kus_, 0, precteno);
      if (radek.back() == L'\n') break;
    }
    // The next prompt begins the console's last line afresh.
    posledni_radek.clear();
    // A line that begins with Ctrl+Z is the console's end of input.
    if (radek.empty() || radek.front() == L'\x1a') {
      konec_ = true;
      return false;
    }
    radek_ = na_utf8(radek);
    vydano_ = 0;
    return true;
  }

  // Completes the name typed so far, showing what it adds, or lists the
  // names that fit at a second Tab. A console cuts off what follows the
  // cursor when Tab wakes it, so only at the end of the line is it done.
  static void dopln_v_konzoli(std::wstring* zacatek, Doplnovani* doplnovani) {
    HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO obrazovka;
    if (GetConsoleScreenBufferInfo(vystup, &obrazovka)) {
      wchar_t pod_kurzorem = L' ';
      DWORD precteno = 0;
      ReadConsoleOutputCharacterW(vystup, &pod_kurzorem, 1,
                                  obrazovka.dwCursorPosition, &precteno);
      if (precteno == 1 && pod_kurzorem != L' ') return;
    }
    Doplnovani::Krok krok =
        doplnovani->tab(na_utf8(*zacatek), polozky_slozky, "\\/:");
    if (!krok.pridat.empty()) {
      *zacatek += na_utf16(krok.pridat);
      zapis_vse(vystup, krok.pridat);
    }
    if (krok.vypsat.empty()) return;
    std::string seznam = "\r\n";
    for (std::size_t i = 0; i < krok.vypsat.size(); ++i) {
      if (i > 0) seznam += "  ";
      seznam += krok.vypsat[i];
    }
    zapis_vse(vystup, seznam + "\r\n" + posledni_radek + na_utf8(*zacatek));
  }

  std::wstring kus_;
  std::string radek_;
  std::size_t vydano_ = 0;
  bool konec_ = false;

 public:
  bool doplnovat = false;
  // What was written on the console's last line, the prompt among it.
  static std::string posledni_radek;
};

std::string Konzole::posledni_radek;

Konzole& konzole() {
  static Konzole konzole;
  return konzole;
}

}  // namespace

void priprav_proces() { SetConsoleCtrlHandler(pri_preruseni, TRUE); }

const std::string_view konec_radku = "\r\n";

std::size_t cti_vstup(char* data, std::size_t n) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (je_konzole(h)) return konzole().cti(h, data, n);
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
  if (!zapis_vse(h, data))
    selhalo(GetLastError(), "nelze zapisovat na standardní výstup");
  if (je_konzole(h)) {
    std::size_t lf = data.rfind('\n');
    if (lf != std::string_view::npos) {
      Konzole::posledni_radek.assign(data.substr(lf + 1));
    } else {
      Konzole::posledni_radek.append(data);
    }
  }
}

void doplnuj_nazvy_souboru(bool ano) { konzole().doplnovat = ano; }

void pis_chybu(std::string_view data) {
  zapis_vse(GetStdHandle(STD_ERROR_HANDLE), data);
}

bool na_terminalu() {
  return je_konzole(GetStdHandle(STD_OUTPUT_HANDLE)) &&
         je_konzole(GetStdHandle(STD_ERROR_HANDLE));
}

void vrat_vstup(std::size_t n) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (n == 0 || GetFileType(h) != FILE_TYPE_DISK) return;
  LARGE_INTEGER posun;
  posun.QuadPart = -static_cast<LONGLONG>(n);
  SetFilePointerEx(h, posun, nullptr, FILE_CURRENT);
}

std::string_view vada_nazvu(const std::string& cesta) {
  // The system would cut the name short at a NUL.
  if (cesta.find('\0') != std::string::npos) return "název obsahuje znak NUL";
  auto lomitko = [](char c) { return c == '\\' || c == '/'; };
  std::string_view zbytek = cesta;
  // \\?\ and \\.\ begin a path that the system takes as it stands.
  if (zbytek.size() >= 4 && lomitko(zbytek[0]) && lomitko(zbytek[1]) &&
      (zbytek[2] == '?' || zbytek[2] == '.') && lomitko(zbytek[3]))
    zbytek.remove_prefix(4);
  if (zbytek.size() >= 2 && zbytek[1] == ':' &&
      ((zbytek[0] >= 'A' && zbytek[0] <= 'Z') ||
       (zbytek[0] >= 'a' && zbytek[0] <= 'z')))
    zbytek.remove_prefix(2);
  // On NTFS, `name:stream` names a data stream of the file `name`.
  if (zbytek.find(':') != std::string_view::npos)
    return "název obsahuje dvojtečku, která ve Windows označuje datový proud";
  return {};
}

bool existuje(const std::string& cesta) {
  if (nazev_zarizeni(cesta)) return true;
  // Reports a link or junction itself, without following it.
  if (GetFileAttributesW(na_utf16(cesta).c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  DWORD kod = GetLastError();
  if (kod == ERROR_FILE_NOT_FOUND || kod == ERROR_PATH_NOT_FOUND) return false;
  selhalo(kod, "nelze zjistit, zda existuje " + cesta);
}

// How a temporary file came to its final name.
enum class Pojmenovani { spojeno, prejmenovano, obsazeno, selhalo };

// Gives the file `docasny` the name `nazev` as well, by a hard link, or
// renames it where the file system has none (FAT); neither ever replaces
// what is at `nazev`. On a failure, `*chyba` gets its code.
Pojmenovani pojmenuj(const std::wstring& docasny, const std::wstring& nazev,
                     DWORD* chyba) {
  auto obsazeno = [&](DWORD kod) {
    // A folder at the name is refused as access denied.
    return kod == ERROR_ALREADY_EXISTS || kod == ERROR_FILE_EXISTS ||
           (kod == ERROR_ACCESS_DENIED &&
            GetFileAttributesW(nazev.c_str()) != INVALID_FILE_ATTRIBUTES);
  };
  if (CreateHardLinkW(nazev.c_str(), docasny.c_str(), nullptr))
    return Pojmenovani::spojeno;
  if (obsazeno(GetLastError())) return Pojmenovani::obsazeno;
  if (MoveFileExW(docasny.c_str(), nazev.c_str(), MOVEFILE_WRITE_THROUGH))
    return Pojmenovani::prejmenovano;
  *chyba = GetLastError();
  return obsazeno(*chyba) ? Pojmenovani::obsazeno : Pojmenovani::selhalo;
}

// The sheet is written to a hidden temporary file beside its final place,
// synced, and only then renamed to its name, so that whatever ends the
// program, no partial file is ever under the user's name.
bool uloz_novy(const std::string& cesta, std::string_view obsah) {
  const std::wstring nazev = na_utf16(cesta);
  std::wstring docasny;
  std::random_device nahoda;
  DWORD chyba = 0;
  DWORD chyba_mazani = 0;
  {
    Ukladani ukladam;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int pokus = 0; h == INVALID_HANDLE_VALUE && pokus < 100; ++pokus) {
      std::uint64_t cislo = std::uint64_t{nahoda()} << 32 | nahoda();
      docasny = na_utf16(docasny_nazev(cesta, cislo, "\\/:"));
      h = CreateFileW(docasny.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
        selhalo(GetLastError(), "nelze vytvořit " + cesta);
    }
    if (h == INVALID_HANDLE_VALUE)
      selhalo(ERROR_FILE_EXISTS, "nelze vytvořit " + cesta);
    // A path through \\.\ may name a device; nothing is written into one.
    if (GetFileType(h) != FILE_TYPE_DISK) {
      CloseHandle(h);
      return false;
    }
    chyba = zapis_na_disk(h, obsah);
    if (chyba == 0) {
      switch (pojmenuj(docasny, nazev, &chyba)) {
        case Pojmenovani::obsazeno:
          smaz(docasny);
          return false;
        case Pojmenovani::spojeno:
          // The temporary name goes, or the sheet goes with it, so that a
          // failure is never reported with the sheet saved.
          chyba = smaz(docasny);
          if (chyba != 0) {
            smaz(nazev);
            chyba_mazani = chyba;
          }
          break;
        case Pojmenovani::prejmenovano:
        case Pojmenovani::selhalo:
          break;
      }
    }
    if (chyba != 0 && chyba_mazani == 0) chyba_mazani = smaz(docasny);
  }
  if (chyba != 0) {
    std::string co = "nelze zapsat " + cesta + ": " + popis_chyby(chyba);
    if (chyba_mazani != 0)
      co += "; dočasný soubor " + na_utf8(docasny) +
            " zůstal na disku, nelze ho smazat: " + popis_chyby(chyba_mazani);
    throw std::runtime_error(co);
  }
  return true;
}

// The console edits answers itself: arrows, history and F7 as everywhere
// in Windows.
bool editor_na_terminalu() { return false; }
void zacni_editaci(bool /*znovu*/) {}
void prestan_editovat() {}
long cti_klavesy(char* /*data*/, std::size_t /*n*/, int /*cekat_ms*/) {
  return 0;
}
bool klavesy_cekaji() { return false; }
Okno okno_terminalu() { return {}; }
bool okno_se_zmenilo() { return false; }
bool pokracuje_po_zastaveni() { return false; }
bool klavesa_ukonci(bool /*preruseni*/) { return true; }
void ukonci_klavesou(bool /*preruseni*/) {}
void pozastav_se() {}
std::string domovska_slozka() { return ""; }

std::vector<Polozka> polozky_slozky(const std::string& slozka) {
  std::vector<Polozka> polozky;
  WIN32_FIND_DATAW udaje;
  HANDLE hledani = FindFirstFileW(na_utf16(slozka + "*").c_str(), &udaje);
  if (hledani == INVALID_HANDLE_VALUE) return polozky;
  do {
    polozky.push_back(
        {na_utf8(udaje.cFileName),
         (udaje.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileW(hledani, &udaje));
  FindClose(hledani);
  return polozky;
}

void pred_koncem(int stav) {
  if (stav == 0) return;
  std::array<DWORD, 2> procesy{};
  if (GetConsoleProcessList(procesy.data(), 2) != 1) return;
  HANDLE vstup = GetStdHandle(STD_INPUT_HANDLE);
  if (!je_konzole(vstup) || !je_konzole(GetStdHandle(STD_ERROR_HANDLE))) return;
  pis_chybu("Stiskněte Enter…");
  RezimCteni rezim(vstup);
  std::array<wchar_t, 256> radek{};
  DWORD precteno = 0;
  ReadConsoleW(vstup, radek.data(), static_cast<DWORD>(radek.size()), &precteno,
               nullptr);
}
