#ifndef DOZUVOZE_LIBRARYCHANGE_H
#define DOZUVOZE_LIBRARYCHANGE_H

// The former name of DzLibraryChange.h, kept for programs that include it.
#include "DzLibraryChange.h"

#endif
