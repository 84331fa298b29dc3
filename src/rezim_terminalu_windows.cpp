#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "prikazy_konzole.h"
#include "rezim_terminalu.h"
#include "spolecne_windows.h"
#include "zaznam_klavesy.h"

namespace {

HANDLE vstup() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE vystup() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// The console's modes when the program first began to edit, which each
// answer's editing starts from.
DWORD rezim_vstupu = 0;
DWORD rezim_vystupu = 0;
bool zjisteno = false;
// Whether the console carries out the terminal sequences the editor writes,
// as it shows them to be, not as its version says.
bool provadi_sekvence = false;

PrevodKlaves prevod;
std::string nevydano;  // bytes of a key record not yet read
bool okno_zmeneno = false;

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

// Takes the console's next record: its bytes join those not yet read, and
// a resize is noted. False where it was a resize.
bool vezmi_zaznam() {
  INPUT_RECORD zaznam;
  DWORD precteno = 0;
  if (!ReadConsoleInputW(vstup(), &zaznam, 1, &precteno))
    selhalo(GetLastError(), "nelze číst z konzole");
  if (precteno == 0) return true;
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
  provadi_sekvence =
      nastav_rezim(true,
                   zpracovany_vystup() | ENABLE_VIRTUAL_TERMINAL_PROCESSING) &&
      sekvence_se_provadeji();
  obnov_rezimy();
}

// Ctrl+C comes as a key, as at a terminal in the editor's mode.
void nastav_rezim_editace(bool /*znovu*/) {
  nastav_rezim(false,
               (rezim_vstupu & ~vstup_editoru_vypnuto) | ENABLE_WINDOW_INPUT);
  nastav_rezim(true, provadi_sekvence ? zpracovany_vystup() |
                                            ENABLE_VIRTUAL_TERMINAL_PROCESSING
                                      : zpracovany_vystup());
}

// Between answers the console is as it was, and Ctrl+C an interrupt.
void nastav_rezim_mezi_otazkami() { obnov_rezimy(); }

// A console's input comes as key records, with no paste to mark.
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
  DWORD udalosti = 0;
  while (nevydano.empty() &&
         GetNumberOfConsoleInputEvents(vstup(), &udalosti) && udalosti > 0) {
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
  obnov_rezimy();
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

bool pozastav_se() { return false; }

void zobraz(std::string_view bajty, Vystup* vystup) {
  if (provadi_sekvence) {
    vystup->pis(bajty);
    vystup->vyprazdni();
    return;
  }
  vystup->vyprazdni();
  for (const PrikazKonzole& prikaz : prikazy_konzole(bajty)) proved(prikaz);
}
