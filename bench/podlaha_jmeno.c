/* The floor for a session with a long name: the same exchange as podlaha.c,
   with the name read whole, checked to be UTF-8 as an answer must be, shown
   with one '=' for each of its code points, and the rest of a sheet of fixed
   text, all through stdio: what a plain C program doing this work pays. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char zbytek[] =
    "\nMaximální stáří: 53 let.            \n\nAtributy\n"
    "{'obr': 3, 'kon': 2, 'sarm': 1, 'vyr': 4, 'int': 2, 'roz': 5}"
    "            \n\nNadání\n{'Bystré smysly': 2, 'Obr': 3}\n\nVady\n{}\n\n"
    "Body zázemí: 11.\n\n";

/* The length of the well-formed UTF-8 character at `p`, or 0. */
static int platny_znak(const unsigned char* p, size_t n) {
  if (p[0] < 0x80) return 1;
  int delka = p[0] >= 0xC2 && p[0] <= 0xDF   ? 2
              : p[0] >= 0xE0 && p[0] <= 0xEF ? 3
              : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4
                                             : 0;
  if (delka == 0 || (size_t)delka > n) return 0;
  unsigned char od = p[0] == 0xE0 ? 0xA0 : p[0] == 0xF0 ? 0x90 : 0x80;
  unsigned char po = p[0] == 0xED ? 0x9F : p[0] == 0xF4 ? 0x8F : 0xBF;
  if (p[1] < od || p[1] > po) return 0;
  for (int i = 2; i < delka; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
  }
  return delka;
}

static ssize_t zeptej(const char* otazka, char** odpoved, size_t* n) {
  fputs(otazka, stdout);
  fflush(stdout);
  return getline(odpoved, n, stdin);
}

int main(void) {
  char* odpoved = NULL;
  size_t n = 0;
  ssize_t delka = zeptej("Zadejte jméno postavy: ", &odpoved, &n);
  if (delka < 0) return 1;
  if (delka > 0 && odpoved[delka - 1] == '\n') --delka;
  size_t znaku = 0;
  for (ssize_t i = 0; i < delka; ++znaku) {
    int n = platny_znak((const unsigned char*)odpoved + i, (size_t)(delka - i));
    if (n == 0) return 1;
    i += n;
  }
  char* podtrzeni = malloc(znaku + 1);
  if (podtrzeni == NULL) return 1;
  memset(podtrzeni, '=', znaku);
  podtrzeni[znaku] = '\n';
  putchar('\n');
  fwrite(odpoved, 1, (size_t)delka, stdout);
  putchar('\n');
  fwrite(podtrzeni, 1, znaku + 1, stdout);
  fputs(zbytek + 1, stdout);
  free(podtrzeni);
  if (zeptej("Přejete si uložit postavu do textového souboru? (ano/ne): ",
             &odpoved, &n) < 0)
    return 1;
  if (zeptej("Přejete si zadat další postavu? (ano/ne): ", &odpoved, &n) < 0)
    return 1;
  free(odpoved);
  return 0;
}
