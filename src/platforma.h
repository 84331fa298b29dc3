#ifndef POSTAVY_PLATFORMA_H_
#define POSTAVY_PLATFORMA_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The services of the operating system that the program uses. Each system has
// its own implementation of this header. Failures are thrown as exceptions
// whose what() names what failed and the system's reason.

// The line end of saved text files on this system.
extern const std::string_view konec_radku;

// Reads up to `n` bytes of UTF-8 from standard input; 0 at end of input.
std::size_t cti_vstup(char* data, std::size_t n);

// Writes all of `data`, UTF-8, to standard output.
void pis_vystup(std::string_view data);

// Writes a diagnostic to standard error, as best it can.
void pis_chybu(std::string_view data);

// Whether anything at all is at `cesta`; a symbolic link counts as itself,
// even when its target is missing.
bool existuje(const std::string& cesta);

// A file that this program creates and writes. One that is not closed
// successfully is removed again.
class Soubor {
 public:
  Soubor() = default;
  ~Soubor();
  Soubor(const Soubor&) = delete;
  Soubor& operator=(const Soubor&) = delete;

  // Creates a new file at `cesta`, never opening one that exists; false if
  // something is already there.
  bool vytvor(const std::string& cesta);
  void pis(std::string_view data);
  void zavri();

 private:
  std::string cesta_;
  std::intptr_t popisovac_ = -1;
};

#endif  // POSTAVY_PLATFORMA_H_
