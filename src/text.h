#ifndef POSTAVY_TEXT_H_
#define POSTAVY_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

// Replaces every maximal ill-formed subsequence of `text` with U+FFFD, as a
// standard UTF-8 decoder does, so that the result is well-formed UTF-8.
void oprav_utf8(std::string& text);

// The number of code points in well-formed UTF-8 `text`.
std::size_t pocet_znaku(std::string_view text);

#endif  // POSTAVY_TEXT_H_
