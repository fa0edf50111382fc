/*
 * String routines on plain char buffers: a bounded comparison that folds only ASCII letters,
 * whatever the locale, and a copy that cuts text too long for its buffer.
 */
#include "KtKernel.h"

#include <cstring>

namespace {
inline unsigned char asciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}
} // namespace

int CWin32_StdLib::_strnicmp(const char* a, const char* b, int n)
{
    if (n <= 0)
        return 0;
    // A null string sorts before any other, and two nulls are equal.
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    for (int i = 0; i < n; ++i) {
        const unsigned char ca = asciiLower(static_cast<unsigned char>(a[i]));
        const unsigned char cb = asciiLower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return int(ca) - int(cb);
        if (ca == 0)
            return 0;
    }
    return 0;
}

int CWin32_StdLib::strcpy_s(char* dst, unsigned size, const char* src)
{
    if (!dst || size == 0)
        return 1;
    if (!src) {
        dst[0] = '\0';
        return 1;
    }
    const size_t length = std::strlen(src);
    if (length < size) {
        std::memcpy(dst, src, length + 1);
        return 0;
    }
    // "abcdef" into 4 bytes leaves "abc" and its terminator, and returns 1.
    std::memcpy(dst, src, size - 1);
    dst[size - 1] = '\0';
    return 1;
}
