/*
 * Converts names between bytes and QString so that bytes which are not valid UTF-8 survive the
 * round trip. A text codec decodes valid sequences as usual and turns any other byte into a lone
 * low surrogate, which its encoder maps back to that byte. Installing it replaces a UTF-8 locale
 * codec for the whole process, so that belongs before names are converted. Other locale codecs
 * stay in place, and a probe tells whether they lose bytes.
 */
#include "DzNameCodec.h"

#include "KtKernel.h"

#include <QTextCodec>

namespace dz {
namespace {

// Well-formed UTF-16 has no low surrogate on its own, so an escape cannot be mistaken for a
// decoded character.
constexpr ushort kEscapeBase = 0xDC00; // bytes 0x80..0xFF become U+DC80..U+DCFF

constexpr int kByteExactMib = 3018; // a private number: never looked up

class ByteExactUtf8 : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8-byte-exact"); }
    int mibEnum() const override { return kByteExactMib; }

protected:
    // Keeps no state between calls: a sequence cut off at the end of the input is escaped byte by
    // byte, not held back for the next call.
    QString convertToUnicode(const char* in, int length, ConverterState*) const override
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(in);
        QString text;
        text.reserve(length);
        int i = 0;
        while (i < length) {
            const unsigned char lead = bytes[i];
            int extra = 0;
            uint codePoint = lead;
            uint minimum = 0;
            if (lead < 0x80) {
                text += QChar(lead);
                ++i;
                continue;
            }
            if (lead >= 0xC2 && lead <= 0xDF) {
                extra = 1;
                codePoint = lead & 0x1F;
                minimum = 0x80;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                extra = 2;
                codePoint = lead & 0x0F;
                minimum = 0x800;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                extra = 3;
                codePoint = lead & 0x07;
                minimum = 0x10000;
            }
            // extra is still 0 for bytes that cannot lead a sequence, such as 0x80, 0xC1 or 0xF5.
            // The length test keeps the loop from reading past the input.
            bool valid = extra > 0 && i + extra < length;
            for (int k = 1; valid && k <= extra; ++k) {
                // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
                if ((bytes[i + k] & 0xC0) != 0x80)
                    valid = false;
                else
                    codePoint = (codePoint << 6) | (bytes[i + k] & 0x3F);
            }
            // Overlong forms, encoded surrogates and code points past U+10FFFF are no UTF-8.
            valid = valid && codePoint >= minimum && codePoint <= 0x10FFFF
                && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
            if (!valid) {
                // Only the lead is consumed, so the bytes after it get their own chance: C3 41
                // becomes U+DCC3 and "A". An encoded surrogate such as ED B2 80 becomes three
                // escapes; decoded, it would be U+DC80 and come back as the single byte 80.
                text += QChar(ushort(kEscapeBase + lead));
                ++i;
                continue;
            }
            if (QChar::requiresSurrogates(codePoint)) {
                text += QChar(QChar::highSurrogate(codePoint));
                text += QChar(QChar::lowSurrogate(codePoint));
            } else {
                text += QChar(ushort(codePoint));
            }
            i += extra + 1;
        }
        return text;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState*) const override
    {
        QByteArray bytes;
        bytes.reserve(length);
        for (int i = 0; i < length; ++i) {
            uint codePoint = in[i].unicode();
            // Pairs are tested before escapes, because a pair's low half can lie in the escape
            // range: U+10080 is D800 DC80 and must not yield a raw byte 80.
            if (in[i].isHighSurrogate() && i + 1 < length && in[i + 1].isLowSurrogate()) {
                codePoint = QChar::surrogateToUcs4(in[i], in[i + 1]);
                ++i;
            } else if (codePoint >= kEscapeBase + 0x80 && codePoint <= kEscapeBase + 0xFF) {
                bytes += char(codePoint - kEscapeBase);
                continue;
            } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
                // A lone surrogate outside the escape range stands for no byte, so this case
                // cannot be reversed.
                bytes += '?';
                continue;
            }
            if (codePoint < 0x80) {
                bytes += char(codePoint);
            } else if (codePoint < 0x800) {
                bytes += char(0xC0 | (codePoint >> 6));
                bytes += char(0x80 | (codePoint & 0x3F));
            } else if (codePoint < 0x10000) {
                bytes += char(0xE0 | (codePoint >> 12));
                bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
                bytes += char(0x80 | (codePoint & 0x3F));
            } else {
                bytes += char(0xF0 | (codePoint >> 18));
                bytes += char(0x80 | ((codePoint >> 12) & 0x3F));
                bytes += char(0x80 | ((codePoint >> 6) & 0x3F));
                bytes += char(0x80 | (codePoint & 0x3F));
            }
        }
        return bytes;
    }
};

} // namespace

// Returns whether names now round-trip, also when nothing was installed. A second call finds the
// private number instead of 106 and leaves the codec alone.
bool installByteExactNameCodec()
{
    const QTextCodec* locale = QTextCodec::codecForLocale();
    if (locale && locale->mibEnum() == 106) {
        // Qt keeps every codec made for the rest of the process.
        static ByteExactUtf8* codec = new ByteExactUtf8;
        QTextCodec::setCodecForLocale(codec);
    }
    return namesKeepEveryByte();
}

bool namesKeepEveryByte()
{
    const QTextCodec* locale = QTextCodec::codecForLocale();
    if (!locale)
        return false;
    if (locale->mibEnum() == kByteExactMib)
        return true;
    // A single-byte codec keeps every string when it keeps every byte.
    for (int byte = 1; byte < 256; ++byte) {
        const QByteArray one(1, char(byte));
        // Goes through the same two functions that convert names, so it tests the conversion
        // really in use. Zero is left out, as no file name can contain it.
        if (nameToBytes(nameFromBytes(one)) != one)
            return false;
    }
    return true;
}

QString nameFromBytes(const QByteArray& bytes)
{
    return CKtString::fromEightBit(bytes.constData(), bytes.size());
}

QByteArray nameToBytes(const QString& name)
{
    return CKtString::toEightBit(name);
}

} // namespace dz
