#ifndef POSTAVY_ZMENA_RADKU_H_
#define POSTAVY_ZMENA_RADKU_H_

#include <cstddef>
#include <string>

// What a terminal's row shows: code points from its first column, each in
// the columns sirka_v_radku() gives it, and the cursor's column.
struct StavRadku {
  std::u32string snimek;
  std::size_t kurzor = 0;
};

// The bytes that make a row showing `byl` (nullptr where that is not known:
// then it is written whole) show `je`: only what differs is written, the
// rest of the row again, or, at a terminal that inserts and deletes
// characters (`vkladani_znaku`), just the cells that changed; what the row
// loses goes by an erase, and the cursor moves by the fewest bytes.
std::string zmena_radku(const StavRadku* byl, const StavRadku& je,
                        bool vkladani_znaku);

#endif  // POSTAVY_ZMENA_RADKU_H_
