#ifndef POSTAVY_SPOLECNE_WINDOWS_H_
#define POSTAVY_SPOLECNE_WINDOWS_H_

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

// What the Windows system files share.

std::wstring na_utf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD, so the result is well-formed UTF-8.
std::string na_utf8(std::wstring_view text);

// The system's own words for `kod`, in the user's language.
std::string popis_chyby(DWORD kod);

// Throws the failure of `co` with the system's words for `kod`.
[[noreturn]] void selhalo(DWORD kod, const std::string& co);

bool je_konzole(HANDLE h);

// Writes all of `data`, UTF-8, to `h`: to a console as UTF-16 text, which it
// shows rightly whatever its code page. ERROR_SUCCESS, or the error code of
// the write that failed (ERROR_WRITE_FAULT for one that takes nothing).
// `*celkem`, where given, grows by the bytes written to what is no console.
DWORD zapis_vse(HANDLE h, std::string_view data, std::size_t* celkem = nullptr);

// Ctrl+C, Ctrl+Break or the console window closing end the program as the
// system's own handler would end it, but never while interrupts are held
// back (preruseni.h), and with the console's mode given back.
void obsluhuj_preruseni();

// A console read that an interrupt cut short: waits while the handler's
// thread ends the program. Should interrupts be ignored, no handler comes,
// and it returns so that reading goes on.
void pockej_na_konec();

// Sets the mode of `konzole`, standard input's console or the one the
// editor draws on, keeping the mode it replaces, which obnov_rezimy() gives
// back, as the handler of an interrupt does, after which no mode is set
// again; false where the console refuses the mode.
bool nastav_rezim(HANDLE konzole, DWORD rezim);
void obnov_rezimy();

// For as long as it lives, the console reads whole lines, shows what is
// typed and takes Ctrl+C as an interrupt, whatever mode another program left
// it in; the mode comes back when it ends, or when an interrupt ends the
// program.
class RezimCteni {
 public:
  explicit RezimCteni(HANDLE h);
  ~RezimCteni();
  RezimCteni(const RezimCteni&) = delete;
  RezimCteni& operator=(const RezimCteni&) = delete;
};

// Waits until no ZadrzenaPreruseni (preruseni.h) lives, and makes every
// later one wait for ever: for the handler of an interrupt that ends the
// program.
void pockej_na_zadrzena_preruseni();

#endif  // POSTAVY_SPOLECNE_WINDOWS_H_
