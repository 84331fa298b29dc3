#include "odpovedi.h"

// The console edits answers itself: arrows, history and F7 as everywhere in
// Windows, and Tab at the file-name question.
std::unique_ptr<Odpovedi> otevri_odpovedi(Vystup* vystup) {
  return std::make_unique<OdpovediZeVstupu>(vystup);
}
