// Compiled with the include directories of the game and the library, this
// must fail: outside platform/ only the forms layer's public headers exist.
#include "platform/forms.h"
#include LAYERING_PROBE_HEADER
