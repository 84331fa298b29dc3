#ifndef POSTAVY_SLOVO_H_
#define POSTAVY_SLOVO_H_

// What words are made of, for moving and deleting by words: letters
// (Unicode's L categories) and decimal digits (Nd), each with the combining
// marks (M) that follow it. From the program's own table, never from the
// locale.
bool je_pismeno_nebo_cislice(char32_t kod);
bool je_znacka(char32_t kod);

#endif  // POSTAVY_SLOVO_H_
