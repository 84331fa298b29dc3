#ifndef POSTAVY_SIRKA_H_
#define POSTAVY_SIRKA_H_

// How many columns a terminal gives the code point `kod`: 2 for East Asian
// wide and fullwidth characters, 0 for combining marks and zero-width
// format characters, 1 for the rest. From the program's own table, never
// from the locale.
int sirka_znaku(char32_t kod);

#endif  // POSTAVY_SIRKA_H_
