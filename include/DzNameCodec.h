#ifndef DOZUVOZE_DZNAMECODEC_H
#define DOZUVOZE_DZNAMECODEC_H

// Extension: names are bytes. File names, arguments and the names stored in slide
// and image libraries are byte strings that need not be text. The library decodes
// stored names, and Qt decodes file names and arguments, with the locale's codec
// (the library's 8-bit encoding, CKtString::fromEightBit). Under a UTF-8 locale Qt
// turns every byte that is not part of a valid UTF-8 sequence into U+FFFD, so two
// different names such as "\xff" and "\xe9" read alike and a change made by name
// could reach the wrong entry or file.
//
// The byte-exact codec is UTF-8 that keeps such bytes: each is decoded as the lone
// surrogate U+DC80 + (byte - 0x80) and encoded back to the same byte (Python's
// "surrogateescape" mapping). Valid UTF-8 reads and writes exactly as before. A
// program installs it once, first thing in main() (or a module at import), before
// anything decodes arguments or names; every program of this project does.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <QString>

namespace dz {

// Makes the byte-exact codec the locale's codec when the locale's is UTF-8, and
// leaves another locale's codec alone. Returns whether names now keep every byte:
// the byte-exact codec or a single-byte codec such as Latin-1 that has a character
// for every byte. Installing twice is harmless; the codec lives for the process.
DOZUVOZE_EXPORT bool installByteExactNameCodec();

// Whether the locale's codec gives every byte string back from its decoding.
DOZUVOZE_EXPORT bool namesKeepEveryByte();

// A stored name's bytes as the readers decode them (the library's 8-bit
// encoding), and a name's bytes as the writers store it: the two are inverse
// for every byte string once namesKeepEveryByte().
DOZUVOZE_EXPORT QString nameFromBytes(const QByteArray& bytes);
DOZUVOZE_EXPORT QByteArray nameToBytes(const QString& name);

} // namespace dz

#endif
