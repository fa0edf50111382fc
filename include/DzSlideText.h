#ifndef DOZUVOZE_DZSLIDETEXT_H
#define DOZUVOZE_DZSLIDETEXT_H

// Extension API: a slide as text, one record a line, and the slide again from
// such text, byte for byte.
//
// The text (UTF-8, lines ended by LF; CR LF is read too):
//
//   slide-text 1                  the first line that is not blank or a comment
//   format 2                      2: the 31-byte header with its test number;
//                                 1: the old 34-byte header, given as header-bytes
//   order little                  little | big: the byte order of every 16-bit value
//   identification "AutoCAD Slide\r\n\x1a\0"    17 bytes; \r \n \t \\ \" \xNN and
//                                               printable ASCII
//   type 86                       type indicator, 0..255
//   level 2                       level indicator, 0..255
//   high 639 349                  high X and Y dot, 0..65535
//   aspect 13333333               aspect ratio x 10,000,000, 0..4294967295
//   hardware-fill 0               0..65535
//   header-bytes 65 117 ...       format 1 only, instead of the six lines above:
//                                 the 34 header bytes, 0..255 each
//   records                       the vector data follow, one record a line:
//   vector FX FY TX TY            K 0..127: from-x 0..32767, the others 0..65535
//   skip K B                      K 128..250, B 0..255: a word the renderer skips
//   offset DX1 DY1 DX2 DY2        K 251: signed bytes, -128..127
//   end [B]                       K 252; B (default 0) is not used by readers
//   fill X Y [B]                  K 253: signed 16-bit; Y < 0 is a marker
//   endpoint DX DY                K 254: signed bytes
//   colour N                      K 255: colour number 0..255
//   bytes N ...                   bytes that are no whole record: what follows an
//                                 end record, a record cut by the end of the data,
//                                 a stray last byte; 1 to 8192 numbers, 0..255 each
//
// Numbers are decimal. A # begins a comment to the end of its line (outside a
// quoted identification); blank lines are ignored. A line holds at most
// kMaxSlideTextLineSize bytes before its end; no NUL byte and nothing that is not
// UTF-8. A UTF-8 byte-order mark before the first line is skipped. Header lines
// come in any order before "records", each once. slideToText writes exactly this
// layout with a few comments; slideFromText reads any text of this shape and
// writes its bytes, so that slideFromText(slideToText(s)) == s for every slide
// the reader accepts (a level-2 slide with its test number, or an old-format
// slide as decodeSlideHeader in DzSlide.h tells it), whatever its records hold,
// up to kMaxSlideFromTextSize bytes. Text whose bytes the reader would refuse
// (format 1 header bytes that are no slide header, say) makes no slide.
//
// slideFromText reads a device line by line: memory holds one line and the slide
// made so far, whatever the text's size, and reading stops at the first mistake.
//
// Records are split by the record table of the slide format (see DzSlide.h):
// the high byte K of each record word gives its length. Nothing throws, prints or
// logs.

#include "DoZuvozeExport.h"
#include "DzStatus.h"

#include <QByteArray>

class QIODevice;

namespace dz {

// The longest line of slide text, its end (LF or CR LF) not counted: room for a
// line of 8192 bytes with a comment. A longer line is refused once this much of
// it has been read.
constexpr int kMaxSlideTextLineSize = 65536;
// The largest slide made from text; a slide the text would make larger is refused.
constexpr qint64 kMaxSlideFromTextSize = qint64(1) << 30;

// The text of a slide file's bytes; false in *ok (and empty text) when the bytes
// are no slide the reader accepts. An old-format slide is written as format 1,
// in the byte order decodeSlideHeader tells.
DOZUVOZE_EXPORT QByteArray slideToText(const QByteArray& slideFile, bool* ok = nullptr);

// The text of an old-format (level 1) slide, whose byte order the caller tells:
// its 34 header bytes as header-bytes, then its records. False in *ok when fewer
// than 34 bytes are given.
DOZUVOZE_EXPORT QByteArray oldFormatSlideToText(const QByteArray& slideFile, bool bigEndian, bool* ok = nullptr);

// Why slide text does not compose; None when it does.
enum class SlideTextCode
{
    None,
    NoVersion,     // the first line is not "slide-text 1"
    UnknownWord,   // word: neither a header field nor a record keyword
    FieldCount,    // word takes between minFields and maxFields numbers
    Number,        // the field word of keyword is no number from minimum to maximum
    Identification, // not a quoted text of 17 bytes
    Repeated,      // the header field word is given twice
    AfterRecords,  // the header field word comes after "records"
    RecordTooEarly, // a record before "records"
    Missing,       // the header lacks the field word (line: where it was needed)
    WrongFormat,   // word does not belong to the format given (header-bytes in format 2, ...)
    LineTooLong,   // the line is longer than kMaxSlideTextLineSize bytes
    NotText,       // a NUL byte or a byte that is no UTF-8 at column: binary data, not text
    ReadFailed,    // the device failed before the line could be read (its error in reason)
    TooLarge,      // the slide would be larger than kMaxSlideFromTextSize (maximum) bytes
    NotASlide,     // the slide made is none that readSlide (DzSlide.h) takes: the header
                   // lines give no slide header; reason ends with the reader's reason
};

// The slide, or the mistake with its line and words; reason names them in one
// line ("line 4: vector takes 4 numbers"). systemError stays 0: a device tells
// its error only as text.
struct SlideTextStatus : Status<SlideTextCode>
{
    using Problem = SlideTextCode; // another name of the code type
    qint64 line = 0;       // 1-based line of the mistake
    QByteArray keyword;    // the line's first word
    QByteArray word;       // the word at fault
    qint64 minimum = 0; // the smallest value the word may take
    qint64 maximum = 0; // the largest value the word may take
    int minFields = 0; // the fewest numbers the keyword takes
    int maxFields = 0; // the most numbers the keyword takes
    QByteArray bytes;      // the slide, when code is None
    qint64 column = 0;     // NotText: the 1-based byte of the line at fault
};

// The slide of the text read from the device's position to its end; a sequential
// device that has nothing yet is waited for up to kDeviceWaitMilliseconds
// (DzLimits.h). Nothing past the first mistake is read.
DOZUVOZE_EXPORT SlideTextStatus slideFromText(QIODevice* text);
DOZUVOZE_EXPORT SlideTextStatus slideFromText(const QByteArray& text);

// True when bytes begin like slide text: the first word that is no comment is
// "slide-text" (after a UTF-8 byte-order mark).
DOZUVOZE_EXPORT bool looksLikeSlideText(const QByteArray& bytes);

} // namespace dz

#endif
