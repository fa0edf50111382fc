// Placeholder until implemented.
#include "Slide.h"

unsigned int KTDR_ColorRef(short) { return 0; }
