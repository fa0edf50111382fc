#ifndef DOZUVOZE_EXPORT_H
#define DOZUVOZE_EXPORT_H

// Everything the library exports carries DOZUVOZE_EXPORT; the library is built
// with hidden visibility, so anything without it stays internal.
#include <QtCore/qglobal.h>

#if defined(DOZUVOZE_BUILDING)
#  define DOZUVOZE_EXPORT Q_DECL_EXPORT
#else
// Marks the library's exported names: exported when the library is built, imported by its users.
#  define DOZUVOZE_EXPORT Q_DECL_IMPORT
#endif

#endif
