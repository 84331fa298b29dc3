#ifndef POSTAVY_PROCES_H_
#define POSTAVY_PROCES_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// Completes a file name at Tab: given the name typed so far, the text to add
// to it, with the names to list put in `vypsat` where Tab lists them.
using Doplnovac = std::function<std::string(const std::string& zacatek,
                                            std::vector<std::string>* vypsat)>;

// Reads up to `n` bytes of UTF-8 from standard input; 0 at end of input.
// Where the console edits a line itself and can be woken by Tab (Windows),
// Tab calls `doplnovac`, and is dropped where there is none.
std::size_t cti_vstup(char* data, std::size_t n,
                      const Doplnovac& doplnovac = {});

// Writes all of `data`, UTF-8, to standard output.
void pis_vystup(std::string_view data);

// Writes a diagnostic to standard error, as best it can.
void pis_chybu(std::string_view data);

// Whether standard output and standard error both go to a terminal.
bool na_terminalu();

#endif  // POSTAVY_PROCES_H_
