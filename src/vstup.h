#ifndef POSTAVY_VSTUP_H_
#define POSTAVY_VSTUP_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "retezec.h"
#include "text.h"

// Answers read line by line from a byte stream, in blocks.
class Vstup {
 public:
  // Reads up to `n` bytes into `data`; returns how many, 0 at end of input.
  // Reports a failure by throwing.
  using Cteni = std::function<std::size_t(char* data, std::size_t n)>;

  explicit Vstup(Cteni cti);

  // Puts the next line in `radek`, without its line end (LF or CR LF), as
  // well-formed UTF-8; false at end of input when nothing more was read. A
  // UTF-8 byte-order mark at the start of the stream is dropped; a UTF-16 one
  // means that the whole stream is UTF-16 of that byte order. A line longer
  // than the block comes in the storage it was read into; a shorter one is
  // copied into the storage `radek` had.
  bool cti_radek(Retezec* radek);

  // How many bytes were read from the stream beyond the last line returned.
  std::size_t nepouzito() const { return konec_ - zacatek_; }

 private:
  enum class Kodovani { utf8, utf16le, utf16be };

  void urci_kodovani();
  bool nacti_blok();
  bool cti(std::string_view* radek);
  bool cti_utf8(std::string_view* radek, bool* ukoncen);
  std::string_view cti_dlouhy(bool* ukoncen);
  bool cti_utf16(std::string_view* radek, bool* ukoncen);

  Cteni cti_;
  // Bytes are only ever read after they were filled, so the block is not
  // zero-filled first, as a std::vector would be. It is made at the first
  // read, so that making a Vstup never fails.
  std::unique_ptr<char[]> blok_;  // NOLINT(modernize-avoid-c-arrays)
  std::size_t zacatek_ = 0;
  std::size_t konec_ = 0;
  Kodovani kodovani_ = Kodovani::utf8;
  // A line longer than what is left of the block.
  Retezec dlouhy_;
  std::string surovy_;    // a UTF-16 line as it was read
  std::string opraveny_;  // a line that had to be converted or repaired
  bool dosel_ = false;
};

#endif  // POSTAVY_VSTUP_H_
