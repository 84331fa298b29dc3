#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "proces.h"
#include "spolecne_windows.h"

namespace {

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
// system's own handler would end it, but never while it is held back. The
// system calls this on a thread of its own.
BOOL WINAPI pri_preruseni(DWORD /*udalost*/) {
  preruseno = true;
  pockej_na_zadrzena_preruseni();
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
  std::size_t cti(HANDLE h, char* data, std::size_t n,
                  const Doplnovac& doplnovac) {
    if (vydano_ == radek_.size()) {
      if (konec_ || !nacti_radek(h, doplnovac)) return 0;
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

  bool nacti_radek(HANDLE h, const Doplnovac& doplnovac) {
    RezimCteni rezim(h);
    std::wstring radek;
    kus_.resize(velikost_kusu);
    // Tab wakes the read up: where a name is completed (the file-name
    // question) it completes, as in cmd.exe; elsewhere it is dropped, as no
    // answer holds a typed tab.
    CONSOLE_READCONSOLE_CONTROL rizeni{};
    rizeni.nLength = sizeof rizeni;
    rizeni.dwCtrlWakeupMask = 1U << L'\t';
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
        if (doplnovac && tab + 1 == precteno)
          dopln_v_konzoli(&zacatek, doplnovac);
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
  static void dopln_v_konzoli(std::wstring* zacatek,
                              const Doplnovac& doplnovac) {
    HANDLE vystup = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO obrazovka;
    if (GetConsoleScreenBufferInfo(vystup, &obrazovka)) {
      wchar_t pod_kurzorem = L' ';
      DWORD precteno = 0;
      ReadConsoleOutputCharacterW(vystup, &pod_kurzorem, 1,
                                  obrazovka.dwCursorPosition, &precteno);
      if (precteno == 1 && pod_kurzorem != L' ') return;
    }
    std::vector<std::string> vypsat;
    const std::string pridat = doplnovac(na_utf8(*zacatek), &vypsat);
    if (!pridat.empty()) {
      *zacatek += na_utf16(pridat);
      zapis_vse(vystup, pridat);
    }
    if (vypsat.empty()) return;
    std::string seznam = "\r\n";
    for (std::size_t i = 0; i < vypsat.size(); ++i) {
      if (i > 0) seznam += "  ";
      seznam += vypsat[i];
    }
    zapis_vse(vystup, seznam + "\r\n" + posledni_radek + na_utf8(*zacatek));
  }

  std::wstring kus_;
  std::string radek_;
  std::size_t vydano_ = 0;
  bool konec_ = false;

 public:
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

std::size_t cti_vstup(char* data, std::size_t n, const Doplnovac& doplnovac) {
  HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
  if (je_konzole(h)) return konzole().cti(h, data, n, doplnovac);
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

void pis_chybu(std::string_view data) {
  zapis_vse(GetStdHandle(STD_ERROR_HANDLE), data);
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
  pis_chybu("Stiskněte Enter…");
  RezimCteni rezim(vstup);
  std::array<wchar_t, 256> radek{};
  DWORD precteno = 0;
  ReadConsoleW(vstup, radek.data(), static_cast<DWORD>(radek.size()), &precteno,
               nullptr);
}
