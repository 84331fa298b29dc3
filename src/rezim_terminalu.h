#ifndef POSTAVY_REZIM_TERMINALU_H_
#define POSTAVY_REZIM_TERMINALU_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "klavesy.h"
#include "okno.h"
#include "vystup.h"

// The terminal's modes, keys and job control, for the program's own line
// editor; built where it runs: a POSIX terminal, or a Windows console,
// whose key records come as the bytes an xterm sends. Failures are thrown as
// exceptions whose what() names what failed and the system's reason.

// Whether answers are read by the program's own line editor: standard input
// and output are a terminal, and TERM names one that can show it (set, and
// not "dumb", "unknown" or a VT52, which take no ANSI sequences); in
// Windows, standard input is a console, and the editor draws on that
// console whatever standard output is. Elsewhere, the terminal's own line
// editing serves.
bool editor_na_terminalu();

// Whether the editor draws on a console that standard output is not, as it
// goes to a file: the questions then go there too, as where the terminal's
// own line editing serves.
bool editor_kresli_jinam();

// Once, before the first answer: keeps the terminal's settings, which come
// back when the program ends by any path it can see (its end, an error, a
// signal), and before it stops, whoever stops it.
void priprav_terminal();

// Puts the terminal in the editor's mode, whatever mode it was in; `znovu`
// does it again where it was done, as after the program was stopped and
// went on.
void nastav_rezim_editace(bool znovu = false);
// Between answers, while the program does other work such as a save: keys
// give signals again (Ctrl+C, Ctrl+\, Ctrl+Z), but are neither echoed nor
// gathered into lines; a Windows console is as it was.
void nastav_rezim_mezi_otazkami();

// The characters the terminal was found to give its own meanings (stty's
// intr, quit, susp, eof, erase, werase and kill); a Windows console's are
// those an xterm has by default. After priprav_terminal().
ZnakyTerminalu znaky_terminalu();

// Whether the terminal inserts and deletes characters (CSI n @, CSI n P),
// by the TERM it has; not a Windows console, whose own calls draw there.
bool terminal_ma_vkladani_znaku();

// Whether the terminal takes the switch for bracketed paste (not a Windows
// console). In the editor's mode it may be on; whatever gives the terminal
// back turns it off.
bool terminal_ma_vkladani();

// Reads keys typed: up to `n` bytes, waiting at most `cekat_ms` (-1 for as
// long as it takes). The number read, 0 at end of input, -1 if the time ran
// out, or -2 if a signal came first (the window changed its size, or the
// program went on after a stop).
long cti_klavesy(char* data, std::size_t n, int cekat_ms);

// Whether keys typed are waiting to be read.
bool klavesy_cekaji();

// The size of the terminal's window, 0 where it is not known; whether it
// changed since last asked.
Okno okno_terminalu();
bool okno_se_zmenilo();

// Whether the program went on after a stop since last asked.
bool pokracuje_po_zastaveni();

// Whether Ctrl+C (`preruseni`) or Ctrl+\ ends the program: not where it was
// started with that signal ignored.
bool klavesa_ukonci(bool preruseni);

// Ctrl+C or Ctrl+\: gives the terminal back and ends the program by SIGINT or
// SIGQUIT, as the terminal itself would.
void ukonci_klavesou(bool preruseni);

// Ctrl+Z: stops the program, as the terminal itself would, where it was not
// started with that signal ignored. False where the system stops no
// program, as Windows: there Ctrl+Z on an empty line is the end of input,
// as a line that begins with it is in the console's own editing.
bool pozastav_se();

// Shows what the editor wrote, after what `vystup` gathered: writes it as
// it is, or, at a console that shows terminal sequences as text, makes the
// console's own calls for it.
void zobraz(std::string_view bajty, Vystup* vystup);

#endif  // POSTAVY_REZIM_TERMINALU_H_
