#ifndef POSTAVY_VSTUP_H_
#define POSTAVY_VSTUP_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// Answers read line by line from a byte stream, in blocks.
class Vstup {
 public:
  // Reads up to `n` bytes into `data`; returns how many, 0 at end of input.
  // Reports a failure by throwing.
  using Cteni = std::function<std::size_t(char* data, std::size_t n)>;

  explicit Vstup(Cteni cti);

  // The next line without its line end (LF or CR LF), with ill-formed UTF-8
  // replaced; a byte-order mark at the start of the stream is dropped. False
  // at end of input when nothing more was read.
  bool cti_radek(std::string& radek);

 private:
  bool dopln();

  Cteni cti_;
  // Bytes are only ever read after they were filled, so the block is not
  // zero-filled first, as a std::vector would be.
  std::unique_ptr<char[]> blok_;  // NOLINT(modernize-avoid-c-arrays)
  std::size_t zacatek_ = 0;
  std::size_t konec_ = 0;
  bool na_zacatku_ = true;
  bool dosel_ = false;
};

#endif  // POSTAVY_VSTUP_H_
