#include "Slide.h"

#include <climits>
#include <cstring>

// Byte-reading helpers exported for callers that walk slide data themselves. The
// renderer does the same work inline, bounded by its own remaining count.

int memread(void** cursor, void* dest, int count)
{
    if (!cursor || !dest || count <= 0)
        return 0;
    auto* source = static_cast<unsigned char*>(*cursor);
    std::memcpy(dest, source, size_t(count));
    *cursor = source + count;
    return count;
}

int fixchar(unsigned char value)
{
    return value < 128 ? int(value) : int(value) - 256;
}

int fetchoffset(void** cursor)
{
    if (!cursor)
        return 0;
    auto* source = static_cast<unsigned char*>(*cursor);
    *cursor = source + 1;
    return fixchar(*source);
}

unsigned short SwapReadTwoBytes(void** cursor, int swap, int* remaining)
{
    // Saturate instead of wrapping past INT_MIN: the count only has to stay negative.
    *remaining = *remaining >= INT_MIN + 2 ? *remaining - 2 : INT_MIN;
    if (*remaining < 0 || !cursor)
        return 0;
    auto* source = static_cast<unsigned char*>(*cursor);
    unsigned short value = static_cast<unsigned short>(source[0] | (source[1] << 8));
    *cursor = source + 2;
    SwapWordBytes(&value, swap);
    return value;
}

void SwapWordBytes(unsigned short* value, int swap)
{
    if (swap)
        *value = static_cast<unsigned short>((*value >> 8) | (*value << 8));
}

void SwapDWordBytes(unsigned int*, int)
{
}
