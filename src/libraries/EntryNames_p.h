#ifndef DOZUVOZE_HOST_ENTRYNAMES_P_H
#define DOZUVOZE_HOST_ENTRYNAMES_P_H

// The readers' rule for entry names, the same in both library kinds: the stored
// 8-bit name (the bytes before the first NUL of its field), decoded with the
// library's 8-bit encoding, equals the requested name ignoring letter case, as
// CKtString::compareNoCase compares whole strings. The callers walk their
// directories in order and stop at the first match.

#include <QByteArray>
#include <QString>

namespace dz {
namespace internal {

class ReaderNameMatcher
{
public:
    explicit ReaderNameMatcher(const QString& wanted);

    // A name already decoded (LibraryEntry::name).
    bool matchesName(const QString& storedName) const;
    // A stored name field of fieldSize bytes. When both names are ASCII and the
    // encoding keeps ASCII, the bytes are compared with ASCII case folding, which
    // gives the same answer without decoding each name.
    bool matchesField(const char* field, int fieldSize) const
    {
        if (!m_ascii)
            return matchesDecoded(field, fieldSize);
        // One pass: an ASCII start of the stored name decodes to itself, so a
        // difference there settles it; the first other byte hands the name over to
        // decoding. The lowered name ends in a NUL, which no stored byte before
        // the stored name's own NUL equals.
        const auto* lowered = reinterpret_cast<const unsigned char*>(m_lowered.constData());
        for (int i = 0; i < fieldSize; ++i) {
            const auto stored = static_cast<unsigned char>(field[i]);
            if (stored == 0)
                return i == m_lowered.size();
            if (stored >= 0x80)
                return matchesDecoded(field, fieldSize);
            if ((stored >= 'A' && stored <= 'Z' ? static_cast<unsigned char>(stored + ('a' - 'A')) : stored)
                != lowered[i])
                return false;
        }
        return m_lowered.size() == fieldSize;
    }

private:
    bool matchesDecoded(const char* field, int fieldSize) const;

    QString m_wanted;
    QByteArray m_lowered; // the wanted name in ASCII lower case, when it is ASCII
    bool m_ascii = false;
};

// Two stored names that a change's rule both matches, told apart only by bytes
// that the 8-bit encoding loses (both read as U+FFFD, say): the change cannot know
// which one is meant. Names that decode exactly, such as "Door" and "DOOR" for a
// match ignoring case, are no such pair: the rule itself chose the first.
bool alikeOnlyByLossyDecoding(const QByteArray& chosen, const QByteArray& other);

inline bool readerNamesMatch(const QString& storedName, const QString& wanted)
{
    return ReaderNameMatcher(wanted).matchesName(storedName);
}

} // namespace internal
} // namespace dz

#endif
