#ifndef POSTAVY_ZAZNAM_KLAVESY_H_
#define POSTAVY_ZAZNAM_KLAVESY_H_

#include <cstdint>
#include <string>

// A key event as a Windows console reports it (KEY_EVENT_RECORD), in plain
// types, so that what becomes of it can be tried anywhere.
struct ZaznamKlavesy {
  bool stisknuto = true;        // bKeyDown: pressed, not released
  std::uint16_t opakovani = 1;  // wRepeatCount
  std::uint16_t klavesa = 0;    // wVirtualKeyCode
  char16_t znak = 0;            // uChar.UnicodeChar: a UTF-16 unit, or 0
  std::uint32_t ovladace = 0;   // dwControlKeyState
};

// The console's own values of those fields that matter here.
namespace ovladac {
constexpr std::uint32_t pravy_alt = 0x0001;
constexpr std::uint32_t levy_alt = 0x0002;
constexpr std::uint32_t pravy_ctrl = 0x0004;
constexpr std::uint32_t levy_ctrl = 0x0008;
}  // namespace ovladac

namespace virtualni {
constexpr std::uint16_t backspace = 0x08;
constexpr std::uint16_t alt = 0x12;  // VK_MENU
constexpr std::uint16_t escape = 0x1B;
constexpr std::uint16_t page_up = 0x21;
constexpr std::uint16_t page_down = 0x22;
constexpr std::uint16_t end = 0x23;
constexpr std::uint16_t home = 0x24;
constexpr std::uint16_t vlevo = 0x25;
constexpr std::uint16_t nahoru = 0x26;
constexpr std::uint16_t vpravo = 0x27;
constexpr std::uint16_t dolu = 0x28;
constexpr std::uint16_t insert = 0x2D;
constexpr std::uint16_t del = 0x2E;
}  // namespace virtualni

// Turns a console's key records into the bytes an xterm sends for the same
// keys, for the key decoder that reads a terminal's. Each record gives whole
// keys: a character that comes as a surrogate pair over two records is
// given once the second comes. A record that is no key typed (a release, a
// Shift, a dead key waiting for its letter) gives nothing, but for Alt
// released with a character, as Alt with the numeric keypad gives it.
// Escape, which no Alt needs at a console, comes as the key of its own
// (CSI 27 u); Ctrl+Backspace as Alt+Backspace, the word before the cursor.
class PrevodKlaves {
 public:
  // Appends the bytes of `zaznam`, as many times as it repeats.
  void vezmi(const ZaznamKlavesy& zaznam, std::string* bajty);

 private:
  void znak(char32_t kod, bool s_altem, bool s_ctrl, std::string* bajty);

  char16_t vysoka_polovina_ = 0;  // of a surrogate pair whose end is awaited
};

#endif  // POSTAVY_ZAZNAM_KLAVESY_H_
