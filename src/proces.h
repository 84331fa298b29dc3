#ifndef POSTAVY_PROCES_H_
#define POSTAVY_PROCES_H_

#include <cstddef>
#include <string_view>

// The process and its standard streams, as each system provides them.
// Failures are thrown as exceptions whose what() names what failed and the
// system's reason.

// Sets the process up before the dialogue begins: a write that fails does
// not kill the program, and an interrupt never cuts a save short.
void priprav_proces();

// Called before the program ends, with its exit status and the number of
// bytes read from standard input and not used. After a success, standard
// input, where it is a seekable file, is left just past the last byte used,
// so that a script may read on from it. After a failure, where the console
// window would close with the program (it is the console's only process, as
// when started from Explorer), the diagnostic stays readable until Enter is
// pressed.
void pred_koncem(int stav, std::size_t nepouzito);

// Reads up to `n` bytes from standard input; 0 at end of input.
std::size_t cti_vstup(char* data, std::size_t n);

// Writes all of `data`, UTF-8, to standard output.
void pis_vystup(std::string_view data);

// Writes a diagnostic to standard error, as best it can.
void pis_chybu(std::string_view data);

// Whether standard output and standard error both go to a terminal.
bool na_terminalu();

#endif  // POSTAVY_PROCES_H_
