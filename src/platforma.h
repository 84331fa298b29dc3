#ifndef POSTAVY_PLATFORMA_H_
#define POSTAVY_PLATFORMA_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "doplneni.h"
#include "okno.h"

// The services of the operating system that the program uses. Each system has
// its own implementation of this header. Failures are thrown as exceptions
// whose what() names what failed and the system's reason.

// Sets the process up before the dialogue begins: a file-size limit makes a
// write fail instead of killing the program.
void priprav_proces();

// The line end of saved text files on this system.
extern const std::string_view konec_radku;

// Reads up to `n` bytes of UTF-8 from standard input; 0 at end of input.
std::size_t cti_vstup(char* data, std::size_t n);

// Writes all of `data`, UTF-8, to standard output.
void pis_vystup(std::string_view data);

// Writes a diagnostic to standard error, as best it can.
void pis_chybu(std::string_view data);

// Whether standard output and standard error both go to a terminal.
bool na_terminalu();

// Leaves standard input, where it is a seekable file, just past the last byte
// used: `n` bytes before where reading stopped.
void vrat_vstup(std::size_t n);

// Why `cesta` would make the system create some other file than the one it
// names, or an empty view if it can be used as it stands.
std::string_view vada_nazvu(const std::string& cesta);

// Whether anything at all is at `cesta`; a symbolic link counts as itself,
// even when its target is missing.
bool existuje(const std::string& cesta);

// Creates a new file at `cesta` holding `obsah`, synced to the disk; false,
// with nothing changed, if something is already there. The name appears only
// once the file is whole: a failed save leaves nothing under it, an interrupt
// that arrives meanwhile takes effect only once the file is whole, or gone,
// and the new name is synced to the disk too.
bool uloz_novy(const std::string& cesta, std::string_view obsah);

// Whether answers are read by the program's own line editor: standard input
// and output are a terminal, and TERM names one that can show it (set, and
// not "dumb"). Elsewhere, the console's own editing serves.
bool editor_na_terminalu();

// Puts the terminal in the editor's mode, whatever mode it was in, with
// bracketed paste on; `znovu` sets it again even where it was set, as after
// the program was stopped and went on. The first call keeps the terminal's
// settings, which come back when the program ends by any path it can see:
// its end, an error, a signal; so do they before it stops, whoever stops
// it.
void zacni_editaci(bool znovu = false);
// Bracketed paste off, while the program does other work.
void prestan_editovat();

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
// started with that signal ignored.
void pozastav_se();

// The user's home folder, where the system names one; "" elsewhere.
std::string domovska_slozka();

// Called with the exit status before the program ends. Where its console
// window would close with it (it is the console's only process, as when
// started from Explorer), a failure's diagnostic stays readable until Enter
// is pressed; elsewhere this does nothing.
void pred_koncem(int stav);

// Whether the next answer is a file name: where the console edits lines
// itself (Windows), Tab then completes it; elsewhere this does nothing.
void doplnuj_nazvy_souboru(bool ano);

// The entries of the folder `slozka` ("" for the current one); none where it
// can't be read.
std::vector<Polozka> polozky_slozky(const std::string& slozka);

#endif  // POSTAVY_PLATFORMA_H_
