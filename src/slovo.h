#ifndef POSTAVY_SLOVO_H_
#define POSTAVY_SLOVO_H_

// What words are made of, for moving and deleting by words: letters
// (Unicode's L categories) and decimal digits (Nd), each with the combining
// marks (M) that follow it. From the program's own table, never from the
// locale.
bool je_pismeno_nebo_cislice(char32_t kod);
bool je_znacka(char32_t kod);

// The capital and the small letter of `kod`, in the Latin, Greek and
// Cyrillic letters a name is written in (the Czech ones among them), in any
// locale; any other character is itself.
char32_t na_velke(char32_t kod);
char32_t na_male(char32_t kod);

#endif  // POSTAVY_SLOVO_H_
