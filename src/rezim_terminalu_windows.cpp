#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "prikazy_konzole.h"
#include "radek_konzole.h"
#include "rezim_terminalu.h"
#include "spolecne_windows.h"
#include "zaznam_klavesy.h"

namespace {

HANDLE vstup() { return GetStdHandle(STD_INPUT_HANDLE); }
// The console the editor draws on: standard output, or the console itself
// where standard output goes elsewhere, as to a file.
HANDLE vystup() {
  static const HANDLE konzole = [] {
    HANDLE standardni = GetStdHandle(STD_OUTPUT_HANDLE);
    if (je_konzole(standardni)) return standardni;
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
  }();
  return konzole;
}

// The console's modes when the program first began to edit, which each
// answer's editing starts from.
DWORD rezim_vstupu = 0;
DWORD rezim_vystupu = 0;
bool zjisteno = false;
// Whether the console carries out the terminal sequences the editor writes,
// as it shows them to be, not as its version says.
bool provadi_sekvence = false;

// The editor's row as the console keeps it, where the program draws it
// with the console's own calls.
RadekKonzole radek_konzole({});

PrevodKlaves prevod;
std::string nevydano;  // bytes of a key record not yet read
bool okno_zmeneno = false;

// Records are looked at a batch at a time, as a paste brings thousands, but
// left in the console's input until taken as keys: what comes after the last
// answer stays there for whatever reads the console next.
constexpr DWORD zaznamu_najednou = 512;
std::vector<INPUT_RECORD> prohlednute;  // the first records of the input
std::size_t vzato = 0;                  // of them, those taken as keys

// Output as the editor writes it: line ends and wraps done by the console.
DWORD zpracovany_vystup() {
  return rezim_vystupu | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT;
}

constexpr DWORD vstup_editoru_vypnuto = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                        ENABLE_PROCESSED_INPUT |
                                        ENABLE_VIRTUAL_TERMINAL_INPUT;

// Writes a sequence that changes nothing on the screen where it is carried
// out, and sees whether the cursor moved; where it did, the sequence was
// shown as text, and is blanked again.
bool sekvence_se_provadeji() {
  HANDLE h = vystup();
  CONSOLE_SCREEN_BUFFER_INFO pred;
  if (!GetConsoleScreenBufferInfo(h, &pred)) return false;
  constexpr std::wstring_view zkouska = L"\x1b[0m";
  DWORD zapsano = 0;
  if (!WriteConsoleW(h, zkouska.data(), static_cast<DWORD>(zkouska.size()),
                     &zapsano, nullptr))
    return false;
  CONSOLE_SCREEN_BUFFER_INFO po;
  if (!GetConsoleScreenBufferInfo(h, &po)) return false;
  if (po.dwCursorPosition.X == pred.dwCursorPosition.X &&
      po.dwCursorPosition.Y == pred.dwCursorPosition.Y)
    return true;
  DWORD vyplneno = 0;
  FillConsoleOutputCharacterW(h, L' ', static_cast<DWORD>(zkouska.size()),
                              pred.dwCursorPosition, &vyplneno);
  SetConsoleCursorPosition(h, pred.dwCursorPosition);
  return false;
}

// How many cells the console gives `zkouska`, written where the cursor is
// and blanked again; `nebylo` where it can't tell.
std::size_t bunek_textu(std::wstring_view zkouska, std::size_t nebylo) {
  HANDLE h = vystup();
  CONSOLE_SCREEN_BUFFER_INFO pred;
  if (!GetConsoleScreenBufferInfo(h, &pred)) return nebylo;
  DWORD zapsano = 0;
  if (!WriteConsoleW(h, zkouska.data(), static_cast<DWORD>(zkouska.size()),
                     &zapsano, nullptr))
    return nebylo;
  CONSOLE_SCREEN_BUFFER_INFO po;
  const bool zjisteno = GetConsoleScreenBufferInfo(h, &po) != 0 &&
                        po.dwCursorPosition.Y == pred.dwCursorPosition.Y &&
                        po.dwCursorPosition.X >= pred.dwCursorPosition.X;
  DWORD vyplneno = 0;
  FillConsoleOutputCharacterW(h, L' ', static_cast<DWORD>(2 * zkouska.size()),
                              pred.dwCursorPosition, &vyplneno);
  SetConsoleCursorPosition(h, pred.dwCursorPosition);
  if (!zjisteno) return nebylo;
  return static_cast<std::size_t>(po.dwCursorPosition.X -
                                  pred.dwCursorPosition.X);
}

// How the console counts cells, from what it does with a character of each
// kind: a wide one, a mark after a letter, and two beyond U+FFFF.
BunkyKonzole bunky_konzole() {
  BunkyKonzole bunky;
  bunky.siroky = bunek_textu(L"\u6F22", bunky.siroky);
  const std::size_t s_pismenem = bunek_textu(L"a\u0301", 1 + bunky.bez_sirky);
  if (s_pismenem >= 1) bunky.bez_sirky = s_pismenem - 1;
  bunky.mimo_bmp_uzky = bunek_textu(L"\U0001D400", bunky.mimo_bmp_uzky);
  bunky.mimo_bmp_siroky = bunek_textu(L"\U0001F600", bunky.mimo_bmp_siroky);
  return bunky;
}

// Blanks `pocet` cells from `od`, in the colours of the text.
void vypln(HANDLE h, const CONSOLE_SCREEN_BUFFER_INFO& info, COORD od,
           DWORD pocet) {
  DWORD vyplneno = 0;
  FillConsoleOutputCharacterW(h, L' ', pocet, od, &vyplneno);
  FillConsoleOutputAttribute(h, info.wAttributes, pocet, od, &vyplneno);
}

void proved(const PrikazKonzole& prikaz) {
  HANDLE h = vystup();
  using Druh = PrikazKonzole::Druh;
  if (prikaz.druh == Druh::text || prikaz.druh == Druh::novy_radek) {
    if (const DWORD kod =
            zapis_vse(h, prikaz.druh == Druh::text ? prikaz.text : "\n"))
      selhalo(kod, "nelze zapisovat na standardní výstup");
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info))
    selhalo(GetLastError(), "nelze zapisovat na standardní výstup");
  COORD kurzor = info.dwCursorPosition;
  const SHORT sirka = info.dwSize.X;
  const auto o =
      static_cast<SHORT>(std::min<std::size_t>(prikaz.pocet, 0x7FFF));
  switch (prikaz.druh) {
    case Druh::na_zacatek:
      kurzor.X = 0;
      break;
    case Druh::vlevo:
      kurzor.X = static_cast<SHORT>(kurzor.X > o ? kurzor.X - o : 0);
      break;
    case Druh::vpravo:
      kurzor.X = static_cast<SHORT>(sirka - 1 - kurzor.X > o ? kurzor.X + o
                                                             : sirka - 1);
      break;
    case Druh::nahoru:
      kurzor.Y = static_cast<SHORT>(
          kurzor.Y - info.srWindow.Top > o ? kurzor.Y - o : info.srWindow.Top);
      break;
    case Druh::smaz_do_konce:
      vypln(h, info, kurzor, static_cast<DWORD>(sirka - kurzor.X));
      return;
    case Druh::smaz_pod:
      vypln(h, info, kurzor,
            static_cast<DWORD>(sirka - kurzor.X) +
                static_cast<DWORD>(sirka) *
                    static_cast<DWORD>(info.dwSize.Y - kurzor.Y - 1));
      return;
    case Druh::smaz_obrazovku: {
      const COORD roh = {0, info.srWindow.Top};
      vypln(
          h, info, roh,
          static_cast<DWORD>(sirka) *
              static_cast<DWORD>(info.srWindow.Bottom - info.srWindow.Top + 1));
      kurzor = roh;
      break;
    }
    default:
      return;
  }
  SetConsoleCursorPosition(h, kurzor);
}

// Takes out of the console's input the records taken as keys.
void odeber_vzate() {
  std::vector<INPUT_RECORD> odpad(vzato);
  auto zbyva = static_cast<DWORD>(vzato);
  while (zbyva > 0) {
    DWORD precteno = 0;
    if (!ReadConsoleInputW(vstup(), odpad.data(), zbyva, &precteno) ||
        precteno == 0)
      break;
    zbyva -= precteno;
  }
  prohlednute.erase(prohlednute.begin(),
                    prohlednute.begin() + static_cast<std::ptrdiff_t>(vzato));
  vzato = 0;
}

// Records in the input not yet taken, as far as is known without waiting.
bool zaznamy_cekaji() {
  if (vzato < prohlednute.size()) return true;
  DWORD udalosti = 0;
  return GetNumberOfConsoleInputEvents(vstup(), &udalosti) && udalosti > vzato;
}

// Takes the console's next record: its bytes join those not yet read, and
// a resize is noted. False where it was a resize.
bool vezmi_zaznam() {
  while (vzato == prohlednute.size()) {
    odeber_vzate();
    prohlednute.resize(zaznamu_najednou);
    DWORD precteno = 0;
    if (!PeekConsoleInputW(vstup(), prohlednute.data(), zaznamu_najednou,
                           &precteno))
      selhalo(GetLastError(), "nelze číst z konzole");
    prohlednute.resize(precteno);
    if (precteno == 0 && WaitForSingleObject(vstup(), INFINITE) == WAIT_FAILED)
      selhalo(GetLastError(), "nelze číst z konzole");
  }
  const INPUT_RECORD zaznam = prohlednute[vzato++];
  if (zaznam.EventType == WINDOW_BUFFER_SIZE_EVENT) {
    okno_zmeneno = true;
    return false;
  }
  if (zaznam.EventType != KEY_EVENT) return true;
  const KEY_EVENT_RECORD& klavesa = zaznam.Event.KeyEvent;
  prevod.vezmi(
      {klavesa.bKeyDown != FALSE, klavesa.wRepeatCount, klavesa.wVirtualKeyCode,
       static_cast<char16_t>(klavesa.uChar.UnicodeChar),
       klavesa.dwControlKeyState},
      &nevydano);
  return true;
}

}  // namespace

bool editor_kresli_jinam() {
  return vystup() != GetStdHandle(STD_OUTPUT_HANDLE);
}

bool editor_na_terminalu() {
  DWORD rezim = 0;
  if (!GetConsoleMode(vstup(), &rezim) || !je_konzole(vystup())) return false;
  // A console that refuses the editor's mode keeps its own line input.
  if (!SetConsoleMode(vstup(),
                      (rezim & ~vstup_editoru_vypnuto) | ENABLE_WINDOW_INPUT))
    return false;
  SetConsoleMode(vstup(), rezim);
  return true;
}

void priprav_terminal() {
  if (zjisteno) return;
  zjisteno = true;
  GetConsoleMode(vstup(), &rezim_vstupu);
  GetConsoleMode(vystup(), &rezim_vystupu);
  std::atexit(obnov_rezimy);
  std::atexit(odeber_vzate);
  provadi_sekvence =
      nastav_rezim(vystup(),
                   zpracovany_vystup() | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
      sekvence_se_provadeji();
  if (!provadi_sekvence) radek_konzole = RadekKonzole(bunky_konzole());
  obnov_rezimy();
}

// Ctrl+C comes as a key, as at a terminal in the editor's mode.
void nastav_rezim_editace(bool /*znovu*/) {
  nastav_rezim(vstup(),
               (rezim_vstupu & ~vstup_editoru_vypnuto) | ENABLE_WINDOW_INPUT);
  nastav_rezim(vystup(),
               provadi_sekvence
                   ? zpracovany_vystup() | ENABLE_VIRTUAL_TERMINAL_PROCESSING
                   : zpracovany_vystup());
}

// Between answers the console is as it was, and Ctrl+C an interrupt.
void nastav_rezim_mezi_otazkami() {
  odeber_vzate();
  obnov_rezimy();
}

// A console's input comes as key records, with no paste to mark.
ZnakyTerminalu znaky_terminalu() { return {}; }

bool terminal_ma_vkladani_znaku() { return false; }

bool terminal_ma_vkladani() { return false; }

long cti_klavesy(char* data, std::size_t n, int cekat_ms) {
  // Every record is a whole key: no more of one is ever awaited.
  if (nevydano.empty() && cekat_ms >= 0) return -1;
  while (nevydano.empty())
    if (!vezmi_zaznam()) return -2;
  const std::size_t kolik = std::min(n, nevydano.size());
  nevydano.copy(data, kolik);
  nevydano.erase(0, kolik);
  return static_cast<long>(kolik);
}

// Records that are no key typed (releases above all, which follow every
// key) are taken on the way, so that they never hold the row's drawing up.
bool klavesy_cekaji() {
  while (nevydano.empty() && zaznamy_cekaji()) {
    if (!vezmi_zaznam()) return true;
  }
  return !nevydano.empty();
}

Okno okno_terminalu() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(vystup(), &info)) return {};
  return {info.srWindow.Right - info.srWindow.Left + 1,
          info.srWindow.Bottom - info.srWindow.Top + 1};
}

bool okno_se_zmenilo() {
  const bool zmeneno = okno_zmeneno;
  okno_zmeneno = false;
  return zmeneno;
}

bool pokracuje_po_zastaveni() { return false; }

// Ctrl+\ means nothing to a console.
bool klavesa_ukonci(bool preruseni) { return preruseni; }

// As the console's own handler of Ctrl+C ends the program.
void ukonci_klavesou(bool /*preruseni*/) {
  odeber_vzate();
  obnov_rezimy();
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

bool pozastav_se() { return false; }

// What the program wrote goes first, to standard output; the editor's own
// bytes only ever to the console it draws on, even where standard output
// is a file.
void zobraz(std::string_view bajty, Vystup* napsane) {
  napsane->vyprazdni();
  if (provadi_sekvence) {
    zapis_vse(vystup(), bajty);
    return;
  }
  for (const PrikazKonzole& prikaz : prikazy_konzole(bajty))
    proved(radek_konzole.preloz(prikaz));
}
