/*
 * Decides whether a stored entry name is the one asked for. The constructor lowers an ASCII wanted
 * name once, so that a directory walk can compare bytes. For other names, and for stored names
 * with a byte of 0x80 or more, matching goes through decoding and CKtString's comparison.
 */
#include "libraries/EntryNames_p.h"

#include "KtKernel.h"

namespace dz {
namespace internal {

namespace {

bool isAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// True when the library's 8-bit encoding decodes every ASCII byte to itself.
bool encodingKeepsAscii()
{
    char ascii[127];
    for (int i = 0; i < 127; ++i)
        ascii[i] = char(i + 1);
    return CKtString::fromEightBit(ascii, 127) == QLatin1String(ascii, 127);
}

} // namespace

ReaderNameMatcher::ReaderNameMatcher(const QString& wanted) : m_wanted(wanted)
{
    if (isAscii(wanted) && encodingKeepsAscii()) {
        m_lowered = wanted.toLatin1();
        for (char& c : m_lowered)
            c = asciiLower(c);
        m_ascii = true;
    }
}

bool ReaderNameMatcher::matchesName(const QString& storedName) const
{
    return CKtString(storedName).compareNoCase(CKtString(m_wanted)) == 0;
}

bool ReaderNameMatcher::matchesDecoded(const char* field, int fieldSize) const
{
    // The length is bounded by the field, so a name without a NUL is not read past its end.
    return matchesName(CKtString::fromEightBit(field, int(qstrnlen(field, size_t(fieldSize)))));
}

bool alikeOnlyByLossyDecoding(const QByteArray& chosen, const QByteArray& other)
{
    const auto decodesExactly = [](const QByteArray& bytes) {
        // A lossy byte does not survive decoding and encoding back, so the result differs from the
        // input.
        return CKtString::toEightBit(CKtString::fromEightBit(bytes.constData(), bytes.size())) == bytes;
    };
    return chosen != other && (!decodesExactly(chosen) || !decodesExactly(other));
}

} // namespace internal
} // namespace dz
