#ifndef POSTAVY_TEXT_H_
#define POSTAVY_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// Replaces every maximal ill-formed subsequence of `text` with U+FFFD, as a
// standard UTF-8 decoder does, so that the result is well-formed UTF-8, and
// so every control character but tab (C0, DEL and C1), which could move the
// cursor or start an escape sequence wherever the text is shown; returns the
// number of code points in the result.
std::size_t oprav_text(std::string& text);

// Whether oprav_text would change `text`.
bool potrebuje_opravu(std::string_view text);

// The byte order of UTF-16 text: little-endian (low byte first) or big-endian.
enum class Poradi { od_nizsiho, od_vyssiho };

// The UTF-8 form of UTF-16 `bajty` in byte order `poradi`. An unpaired
// surrogate, or an odd byte at the end, becomes U+FFFD.
std::string z_utf16(std::string_view bajty, Poradi poradi);

// Appends the UTF-8 form of the code point `kod` to `*text`.
void pripoj_utf8(char32_t kod, std::string* text);

// The code points of well-formed UTF-8 `text`, and the UTF-8 of `znaky`.
std::u32string dekoduj_utf8(std::string_view text);
std::string zakoduj_utf8(std::u32string_view znaky);

// The number of code points in well-formed UTF-8 `text`.
std::size_t pocet_znaku(std::string_view text);

// The same number counted eight bytes at a time, as pocet_znaku counts it
// on processors without SSE2 and past its last block of sixteen on those
// with it.
std::size_t pocet_znaku_po_slovech(std::string_view text);

// `text` with each LF that no CR comes before written as CR LF, as Windows
// ends lines; `*po_cr` says whether the text before it ended in CR, and is
// then set for the text after it.
std::string s_cr_lf(std::string_view text, bool* po_cr);

#endif  // POSTAVY_TEXT_H_
