/* The floor for a session with a long name: the same exchange as podlaha.c,
   with the name read whole, shown with one '=' for each of its code points,
   and the rest of a sheet of fixed text, all through stdio. It checks no
   UTF-8, which the program does. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char zbytek[] =
    "\nMaximální stáří: 53 let.            \n\nAtributy\n"
    "{'obr': 3, 'kon': 2, 'sarm': 1, 'vyr': 4, 'int': 2, 'roz': 5}"
    "            \n\nNadání\n{'Bystré smysly': 2, 'Obr': 3}\n\nVady\n{}\n\n"
    "Body zázemí: 11.\n\n";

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
  for (ssize_t i = 0; i < delka; ++i) znaku += (odpoved[i] & 0xC0) != 0x80;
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
