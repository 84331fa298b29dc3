// Puts key records in its console's input, as a keyboard would, runs the
// program given in the same console, and ends with its exit status: for the
// keys and events that Wine's console never makes, and to read what the
// program drew from the console's own buffer, as the console keeps it.
//
//   zaznamy_konzole KEYS [-o FILE KEYS]... -- PROGRAM [ARG...]
//
// KEYS are typed as text, each UTF-16 unit a key pressed and released, CR
// as Enter, but for these in braces: {vlevo}, {vpravo}, {home}, {end},
// {ctrl+c}, {altgr+Q=\} (AltGr with Q giving "\"), {velikost} (the window
// resized). With -o, once the program has taken every key and its drawing
// has settled, the row of the cursor (its trailing blanks dropped) and the
// cursor's cell go to FILE as two lines of UTF-8; then the next KEYS come.

#include <windows.h>

#include <string>
#include <vector>

namespace {

INPUT_RECORD klavesa(WORD virtualni, wchar_t znak, DWORD ovladace = 0) {
  INPUT_RECORD zaznam{};
  zaznam.EventType = KEY_EVENT;
  zaznam.Event.KeyEvent.bKeyDown = TRUE;
  zaznam.Event.KeyEvent.wRepeatCount = 1;
  zaznam.Event.KeyEvent.wVirtualKeyCode = virtualni;
  zaznam.Event.KeyEvent.uChar.UnicodeChar = znak;
  zaznam.Event.KeyEvent.dwControlKeyState = ovladace;
  return zaznam;
}

void stisk(INPUT_RECORD zaznam, std::vector<INPUT_RECORD>* zaznamy) {
  zaznamy->push_back(zaznam);
  zaznam.Event.KeyEvent.bKeyDown = FALSE;
  zaznamy->push_back(zaznam);
}

// The records of `klavesy`; false where a name in braces is unknown.
bool zaznamy_klaves(const std::wstring& klavesy,
                    std::vector<INPUT_RECORD>* zaznamy) {
  for (std::size_t i = 0; i < klavesy.size(); ++i) {
    const wchar_t znak = klavesy[i];
    if (znak != L'{') {
      stisk(klavesa(znak == L'\r' ? VK_RETURN : 0, znak), zaznamy);
      continue;
    }
    const std::size_t konec = klavesy.find(L'}', i + 2);
    if (konec == std::wstring::npos) return false;
    const std::wstring jmeno = klavesy.substr(i + 1, konec - i - 1);
    i = konec;
    constexpr DWORD altgr = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;
    if (jmeno == L"vlevo") {
      stisk(klavesa(VK_LEFT, 0), zaznamy);
    } else if (jmeno == L"vpravo") {
      stisk(klavesa(VK_RIGHT, 0), zaznamy);
    } else if (jmeno == L"home") {
      stisk(klavesa(VK_HOME, 0), zaznamy);
    } else if (jmeno == L"end") {
      stisk(klavesa(VK_END, 0), zaznamy);
    } else if (jmeno == L"ctrl+c") {
      stisk(klavesa('C', 0x03, LEFT_CTRL_PRESSED), zaznamy);
    } else if (jmeno.size() == 9 && jmeno.compare(0, 6, L"altgr+") == 0 &&
               jmeno[7] == L'=') {
      // Only pressed: the release of a key with AltGr is no key.
      zaznamy->push_back(klavesa(jmeno[6], jmeno[8], altgr));
    } else if (jmeno == L"velikost") {
      INPUT_RECORD zmena{};
      zmena.EventType = WINDOW_BUFFER_SIZE_EVENT;
      zmena.Event.WindowBufferSizeEvent.dwSize = {60, 30};
      zaznamy->push_back(zmena);
    } else {
      return false;
    }
  }
  return true;
}

bool napis(const std::wstring& klavesy) {
  std::vector<INPUT_RECORD> zaznamy;
  if (!zaznamy_klaves(klavesy, &zaznamy)) return false;
  DWORD zapsano = 0;
  return zaznamy.empty() ||
         WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), zaznamy.data(),
                            static_cast<DWORD>(zaznamy.size()), &zapsano);
}

// The cursor's row and cell, once no key waits and nothing has changed for
// a while; false where the program ended first.
bool snimek(HANDLE program, std::wstring* radek, SHORT* sloupec) {
  HANDLE vstup = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE vystup = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  std::wstring byl;
  SHORT byl_sloupec = -1;
  for (int klidu = 0; klidu < 8;) {
    if (WaitForSingleObject(program, 50) == WAIT_OBJECT_0) return false;
    DWORD udalosti = 1;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetNumberOfConsoleInputEvents(vstup, &udalosti) ||
        !GetConsoleScreenBufferInfo(vystup, &info))
      return false;
    std::wstring ted(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD precteno = 0;
    ReadConsoleOutputCharacterW(vystup, &ted[0], info.dwSize.X,
                                {0, info.dwCursorPosition.Y}, &precteno);
    ted.resize(precteno);
    const bool stejne = ted == byl && info.dwCursorPosition.X == byl_sloupec;
    klidu = udalosti == 0 && stejne ? klidu + 1 : 0;
    byl = ted;
    byl_sloupec = info.dwCursorPosition.X;
  }
  CloseHandle(vystup);
  while (!byl.empty() && byl.back() == L' ') byl.pop_back();
  *radek = byl;
  *sloupec = byl_sloupec;
  return true;
}

bool zapis(const std::wstring& soubor, const std::wstring& radek,
           SHORT sloupec) {
  std::wstring text = radek + L"\n" + std::to_wstring(sloupec) + L"\n";
  std::string utf8(static_cast<std::size_t>(4 * text.size()), '\0');
  const int delka = WideCharToMultiByte(
      CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0],
      static_cast<int>(utf8.size()), nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(delka));
  HANDLE h = CreateFileW(soubor.c_str(), GENERIC_WRITE, 0, nullptr,
                         CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD zapsano = 0;
  const bool ok = WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()),
                            &zapsano, nullptr) &&
                  zapsano == utf8.size();
  CloseHandle(h);
  return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int oddelovac = 1;
  while (oddelovac < argc && std::wstring(argv[oddelovac]) != L"--")
    ++oddelovac;
  if (oddelovac + 1 >= argc || oddelovac < 2 || oddelovac % 3 != 2) return 2;
  if (!napis(argv[1])) return 3;

  std::wstring prikaz;
  for (int i = oddelovac + 1; i < argc; ++i) {
    if (i > oddelovac + 1) prikaz += L' ';
    prikaz += L'"' + std::wstring(argv[i]) + L'"';
  }
  STARTUPINFOW spusteni{};
  spusteni.cb = sizeof spusteni;
  PROCESS_INFORMATION proces{};
  if (!CreateProcessW(nullptr, &prikaz[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &spusteni, &proces))
    return 4;
  for (int i = 2; i < oddelovac; i += 3) {
    std::wstring radek;
    SHORT sloupec = 0;
    if (std::wstring(argv[i]) != L"-o" ||
        !snimek(proces.hProcess, &radek, &sloupec) ||
        !zapis(argv[i + 1], radek, sloupec) || !napis(argv[i + 2])) {
      TerminateProcess(proces.hProcess, 5);
      break;
    }
  }
  WaitForSingleObject(proces.hProcess, INFINITE);
  DWORD stav = 1;
  GetExitCodeProcess(proces.hProcess, &stav);
  CloseHandle(proces.hThread);
  CloseHandle(proces.hProcess);
  return static_cast<int>(stav);
}
