// Puts key records in its console's input, as a keyboard would, then runs
// the program given in the same console and ends with its exit status:
// for the keys and events that Wine's console never makes, AltGr with a
// letter and a change of the window's size.
//
//   zaznamy_konzole PROGRAM [ARG...]
//
// The records: "Ev", AltGr+Q (\), AltGr+V (@), a resize, Enter, then "ne"
// and Enter twice, which answer the program's other two questions.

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

void pridej_text(const std::wstring& text, std::vector<INPUT_RECORD>* zaznamy) {
  for (wchar_t znak : text) {
    const WORD virtualni = znak == L'\r' ? VK_RETURN : 0;
    zaznamy->push_back(klavesa(virtualni, znak));
    INPUT_RECORD pusteni = zaznamy->back();
    pusteni.Event.KeyEvent.bKeyDown = FALSE;
    zaznamy->push_back(pusteni);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  constexpr DWORD altgr = LEFT_CTRL_PRESSED | RIGHT_ALT_PRESSED;
  std::vector<INPUT_RECORD> zaznamy;
  pridej_text(L"Ev", &zaznamy);
  zaznamy.push_back(klavesa('Q', L'\\', altgr));
  zaznamy.push_back(klavesa('V', L'@', altgr));
  INPUT_RECORD zmena{};
  zmena.EventType = WINDOW_BUFFER_SIZE_EVENT;
  zmena.Event.WindowBufferSizeEvent.dwSize = {60, 30};
  zaznamy.push_back(zmena);
  pridej_text(L"\rne\rne\r", &zaznamy);
  DWORD zapsano = 0;
  if (!WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), zaznamy.data(),
                          static_cast<DWORD>(zaznamy.size()), &zapsano))
    return 3;

  std::wstring prikaz;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) prikaz += L' ';
    prikaz += L'"' + std::wstring(argv[i]) + L'"';
  }
  STARTUPINFOW spusteni{};
  spusteni.cb = sizeof spusteni;
  PROCESS_INFORMATION proces{};
  if (!CreateProcessW(nullptr, &prikaz[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &spusteni, &proces))
    return 4;
  WaitForSingleObject(proces.hProcess, INFINITE);
  DWORD stav = 1;
  GetExitCodeProcess(proces.hProcess, &stav);
  CloseHandle(proces.hThread);
  CloseHandle(proces.hProcess);
  return static_cast<int>(stav);
}
