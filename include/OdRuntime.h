#ifndef DOZUVOZE_ODRUNTIME_H
#define DOZUVOZE_ODRUNTIME_H

// Memory blocks and 8-bit strings of the drawing-database runtime.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <cstddef>

// An uninitialised block of at least size bytes, or null when memory is exhausted.
// A request for 0 bytes gives a valid block that holds no bytes.
DOZUVOZE_EXPORT void* odrxAlloc(size_t size);
// Releases a block from odrxAlloc; null is ignored.
DOZUVOZE_EXPORT void odrxFree(void* block);

// An 8-bit string, bytes as stored (no encoding implied).
class DOZUVOZE_EXPORT OdAnsiString
{
public:
    OdAnsiString();
    // From a NUL-terminated string, or from length bytes.
    OdAnsiString(const char* text);
    OdAnsiString(const char* bytes, int length);
    // The bytes with a NUL after them, and their number.
    const char* c_str() const;
    int getLength() const;
    const QByteArray& bytes() const; // the bytes

private:
    QByteArray m_bytes;
};

#endif
