/* The floor for start-up: the exchange of a one-character session, asked and
   answered through stdio, with a fixed sheet of the same size. */
#include <stdio.h>
#include <string.h>

static const char karta[] =
    "\nEva\n===\nMaximální stáří: 53 let.            \n\nAtributy\n"
    "{'obr': 3, 'kon': 2, 'sarm': 1, 'vyr': 4, 'int': 2, 'roz': 5}"
    "            \n\nNadání\n{'Bystré smysly': 2, 'Obr': 3}\n\nVady\n{}\n\n"
    "Body zázemí: 11.\n\n";

static int zeptej(const char* otazka, char* odpoved, int n) {
  fputs(otazka, stdout);
  fflush(stdout);
  return fgets(odpoved, n, stdin) != NULL;
}

int main(void) {
  char odpoved[256];
  if (!zeptej("Zadejte jméno postavy: ", odpoved, sizeof odpoved)) return 1;
  fputs(karta, stdout);
  if (!zeptej("Přejete si uložit postavu do textového souboru? (ano/ne): ",
              odpoved, sizeof odpoved))
    return 1;
  if (!zeptej("Přejete si zadat další postavu? (ano/ne): ", odpoved,
              sizeof odpoved))
    return 1;
  return strcmp(odpoved, "ano\n") == 0;
}
