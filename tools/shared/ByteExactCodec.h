#ifndef DOZUVOZE_TOOL_BYTEEXACTCODEC_H
#define DOZUVOZE_TOOL_BYTEEXACTCODEC_H

// File names and entry names are bytes. Under a UTF-8 locale Qt decodes them as
// UTF-8 and turns every byte that is not part of a valid sequence into U+FFFD, so
// that a name holding 0xE9 or 0xFF names another file, and two different invalid
// names look alike. The tool replaces the locale's codec by UTF-8 that keeps such
// bytes: each is decoded as the lone surrogate U+DC80 + (byte - 0x80) and encoded
// back to the same byte, so that arguments, file names and stored entry names
// reach the library and the file system byte for byte. Valid UTF-8 reads and
// writes exactly as before.

namespace dztool {

// Installs the codec as the locale's when the locale's is UTF-8. Call once, from
// main(), before the arguments are decoded.
void installByteExactLocaleCodec();

} // namespace dztool

#endif
