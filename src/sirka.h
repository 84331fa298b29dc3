#ifndef POSTAVY_SIRKA_H_
#define POSTAVY_SIRKA_H_

#include <cstddef>
#include <string_view>

// How many columns a terminal gives the code point `kod`: 2 for East Asian
// wide and fullwidth characters, 0 for combining marks and zero-width
// format characters, 1 for the rest. From the program's own table, never
// from the locale.
int sirka_znaku(char32_t kod);

// The columns the line editor gives `kod`: as sirka_znaku(), but a tab, kept
// in a pasted answer, is shown as one space.
int sirka_v_radku(char32_t kod);

// The columns the line editor gives `text`.
std::size_t sirka_textu(std::u32string_view text);

#endif  // POSTAVY_SIRKA_H_
