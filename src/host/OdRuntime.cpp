#include "OdRuntime.h"

#include <cstdlib>
#include <cstring>

void* odrxAlloc(size_t size)
{
    // A zero-byte request still yields a block of its own, so a slide with a header
    // and no vector data reads as a slide with dataSize 0.
    return std::malloc(size ? size : 1);
}

void odrxFree(void* block)
{
    std::free(block);
}

OdAnsiString::OdAnsiString() = default;
OdAnsiString::OdAnsiString(const char* text) : m_bytes(text ? QByteArray(text) : QByteArray()) {}
OdAnsiString::OdAnsiString(const char* bytes, int length)
    : m_bytes(bytes && length > 0 ? QByteArray(bytes, int(qstrnlen(bytes, uint(length)))) : QByteArray())
{
}
const char* OdAnsiString::c_str() const { return m_bytes.constData(); }
int OdAnsiString::getLength() const { return m_bytes.size(); }
const QByteArray& OdAnsiString::bytes() const { return m_bytes; }
