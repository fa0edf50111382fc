/*
 * Turns a slide file into lines of text and such text back into the bytes of a slide. Going out,
 * the decoded header is printed as named fields and the records are walked one by one, with bytes
 * that form no whole record printed as plain numbers so that nothing is lost. Coming back, lines
 * are read from a device one at a time, checked as UTF-8, matched against a table of keywords and
 * ranges, and appended to a growing byte array. The text must come in order: the version line, the
 * header fields, the line records, then the records themselves. The first mistake stops the
 * reading and travels in a status with its line number, from which a readable reason is made at
 * the very end.
 */
#include "DzSlideText.h"

#include "DzDeviceReading.h"
#include "DzDrawingChoice.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "slides/format/SlideFormat_p.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDevice>
#include <QHash>
#include <QList>

#include <cstring>

namespace dz {
namespace {

using namespace slides;

using Problem = SlideTextStatus::Problem;

constexpr char kVersionWord[] = "slide-text";
// The header of format 1 is carried as this many plain numbers, none of them interpreted, so it
// comes back exactly as it was.
constexpr int kOldFormatHeaderSize = 34;
constexpr int kBytesPerLine = 32;
// Only bounds what is accepted on one bytes line: the writer itself puts at most kBytesPerLine
// numbers there.
constexpr int kMaxBytesFields = 8192;
constexpr int kReadChunkSize = 64 * 1024;
// sizeof counts the closing zero as well, so users of this take one off to get the mark's 3 bytes.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The texts of a mistake are in the "dozuvoze" context, which the programs that
// show them translate.
QString fieldCountText(int minimum, int maximum)
{
    // Equal bounds give one counted number; a keyword with an optional field, such as fill with 2
    // and 3, gives "2 to 3 numbers".
    if (minimum == maximum)
        return countedText(QCoreApplication::translate("dozuvoze", "%n number(s)", nullptr, minimum), minimum);
    return QCoreApplication::translate("dozuvoze", "%1 to %2 numbers").arg(minimum).arg(maximum);
}

// A mistake in slide text, as one line's reason.
QString textProblem(const SlideTextStatus& result)
{
    // The line number is turned into text first because the two- and three-argument forms of arg
    // take strings and replace their places in one pass, so a "%1" inside a word from the text is
    // not replaced in turn.
    const QString line = QString::number(result.line);
    const QString keyword = QString::fromUtf8(result.keyword);
    const QString word = QString::fromUtf8(result.word);
    switch (result.code) {
    case Problem::NoVersion:
        return QCoreApplication::translate(
            "dozuvoze", "line %1: expected \"slide-text 1\", the first line of a slide as text")
            .arg(line);
    case Problem::UnknownWord:
        return QCoreApplication::translate(
            "dozuvoze", "line %1: unknown word %2; expected a header field, records, or a record")
            .arg(line, word);
    case Problem::FieldCount:
        return QCoreApplication::translate("dozuvoze", "line %1: %2 takes %3")
            .arg(line, keyword, fieldCountText(result.minFields, result.maxFields));
    case Problem::Number:
        // The pair -1 and -1 is the mark readLine leaves for an order line. No row of kSyntax has
        // both bounds at -1, so a true number range cannot be taken for it; a new row must keep it
        // that way.
        if (result.minimum == -1 && result.maximum == -1)
            return QCoreApplication::translate("dozuvoze", "line %1: %2 is little or big, not %3")
                .arg(line, keyword, word);
        return QCoreApplication::translate("dozuvoze", "line %1: %2 of %3 is not a number from %4 to %5")
            .arg(line, word, keyword)
            .arg(result.minimum)
            .arg(result.maximum);
    case Problem::Identification:
        return QCoreApplication::translate(
            "dozuvoze", "line %1: expected the identification as a quoted text of 17 bytes")
            .arg(line);
    case Problem::Repeated:
        return QCoreApplication::translate("dozuvoze", "line %1: %2 is given twice").arg(line, word);
    case Problem::AfterRecords:
        return QCoreApplication::translate("dozuvoze", "line %1: %2 belongs to the header, before records")
            .arg(line, word);
    case Problem::RecordTooEarly:
        return QCoreApplication::translate("dozuvoze", "line %1: the record %2 comes before the line records")
            .arg(line, word);
    case Problem::Missing:
        // The word is "records" when the text ended before that line came; otherwise it names the
        // header field that startRecords looked for in vain.
        if (result.word == "records")
            return QCoreApplication::translate(
                "dozuvoze", "line %1: expected the line records and the records after the header")
                .arg(line);
        return QCoreApplication::translate("dozuvoze", "line %1: the header lacks %2").arg(line, word);
    case Problem::WrongFormat:
        return QCoreApplication::translate("dozuvoze", "line %1: %2 does not belong to the header of the format given")
            .arg(line, word);
    case Problem::LineTooLong:
        return QCoreApplication::translate("dozuvoze",
                                           "line %1: longer than %2 bytes, longer than any line of a slide as text")
            .arg(line)
            .arg(kMaxSlideTextLineSize);
    case Problem::NotText:
        // NUL is told apart from other bad bytes by comparing with an array of size one, since a
        // zero byte is not an empty word.
        if (result.word == QByteArray(1, '\0'))
            return QCoreApplication::translate("dozuvoze", "line %1: byte %2 is a NUL byte: this is not text")
                .arg(line)
                .arg(result.column);
        return QCoreApplication::translate("dozuvoze", "line %1: byte %2 (0x%3) is not UTF-8: this is not text")
            .arg(line)
            .arg(result.column)
            .arg(QString::fromLatin1(result.word.toHex()));
    case Problem::ReadFailed:
        return QCoreApplication::translate("dozuvoze", "line %1: cannot read the text: %2")
            .arg(line, QString::fromUtf8(result.word));
    case Problem::TooLarge:
        return QCoreApplication::translate("dozuvoze", "line %1: the slide would pass %2 bytes, the most a slide "
                                                       "made from text holds")
            .arg(line)
            .arg(result.maximum);
    case Problem::NotASlide:
        return QCoreApplication::translate("dozuvoze", "line %1: the header makes no slide that readers take: %2")
            .arg(line, QString::fromUtf8(result.word));
    case Problem::None:
        break;
    }
    return QString();
}

// ---- slide to text ---------------------------------------------------------------

int recordLength(unsigned kind)
{
    // The two range tests must stay in this order: the second gives only an upper bound and would
    // take vector kinds too.
    if (kind <= kLastVectorKind)
        return kVectorRecordSize;
    if (kind <= kLastSkippedKind)
        return kShortRecordSize;
    switch (kind) {
    case kOffsetVectorKind:
        return kOffsetVectorRecordSize;
    case kSolidFillKind:
        return kSolidFillRecordSize;
    case kCommonEndpointKind:
        return kCommonEndpointRecordSize;
    default: // end and colour records
        return kShortRecordSize;
    }
}

// Gives the two's complement reading of a byte: 127 stays 127, while 200 becomes -56 and 255
// becomes -1.
int signedByte(unsigned char value)
{
    return int(int8_t(value));
}

// Collects the text in memory. The calls line and bytes end their own lines; raw adds nothing, so
// its callers must supply the line feed.
class TextWriter
{
public:
    void line(const char* keyword, std::initializer_list<qint64> numbers, const char* comment = nullptr)
    {
        m_text += keyword;
        for (qint64 number : numbers)
            m_text += ' ' + QByteArray::number(number);
        if (comment)
            m_text += QByteArray("  # ") + comment;
        m_text += '\n';
    }
    // Splits the data over as many lines as it needs: 70 bytes give lines of 32, 32 and 6 numbers,
    // and a count of 0 writes no line at all.
    void bytes(const unsigned char* data, qint64 count)
    {
        for (qint64 done = 0; done < count; done += kBytesPerLine) {
            m_text += "bytes";
            for (qint64 i = done; i < qMin(count, done + kBytesPerLine); ++i)
                m_text += ' ' + QByteArray::number(data[i]);
            m_text += '\n';
        }
    }
    void raw(const QByteArray& text) { m_text += text; }
    QByteArray text() const { return m_text; }

private:
    QByteArray m_text;
};

// The counterpart of parseQuoted: the result holds printable ASCII only, whatever the bytes are.
// Byte 26 becomes \x1a, and a one-digit value is padded, so 0 becomes \x00; the reader insists on
// two digits.
QByteArray quoted(const unsigned char* bytes, int count)
{
    QByteArray out("\"");
    for (int i = 0; i < count; ++i) {
        const unsigned char c = bytes[i];
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\' || c == '"')
            out += '\\' + QByteArray(1, char(c));
        else if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += "\\x" + QByteArray::number(c, 16).rightJustified(2, '0');
    }
    return out + '"';
}

// Prints one line per record up to the end record or the end of the data. Whatever cannot be read
// as a whole record goes out as bytes lines, which the composer appends unchanged.
void writeRecords(TextWriter& out, const unsigned char* data, qint64 size, bool swap)
{
    out.line("records", {});
    qint64 at = 0;
    while (at < size) {
        const qint64 remaining = size - at;
        const unsigned char* p = data + at;
        // A single byte left over cannot hold the two-byte word that tells the kind.
        if (remaining < 2) {
            out.bytes(p, remaining);
            return;
        }
        // The high byte of this word is the kind and the low byte the record's first small value.
        // The word has to be read in the slide's byte order before it is split, or the two would
        // change places.
        const uint16_t word = readWord(p, swap);
        const unsigned kind = word >> 8;
        const unsigned low = word & 0xFF;
        const int length = recordLength(kind);
        // Also keeps the reads below inside the data: past this test, all bytes of the record at p
        // are there.
        if (remaining < length) {
            out.bytes(p, remaining); // a record cut by the end of the data
            return;
        }
        // In a vector the opening word is itself the first coordinate, so the word is printed
        // whole. An x of 300 is 0x012C, for instance, and shows up here as kind 1.
        if (kind <= kLastVectorKind) {
            out.line("vector", {word, readWord(p + 2, swap), readWord(p + 4, swap), readWord(p + 6, swap)});
        } else if (kind <= kLastSkippedKind) {
            out.line("skip", {kind, low});
        } else if (kind == kOffsetVectorKind) {
            // The first of the four steps sits in the low byte of the opening word; the others are
            // single bytes, so the byte order does not touch them.
            out.line("offset", {signedByte(uint8_t(low)), signedByte(p[2]), signedByte(p[3]), signedByte(p[4])});
        } else if (kind == kEndKind) {
            // A low byte of 0 is left out because the composer puts 0 for a field not given; any
            // other value must be printed to come back the same.
            if (low == 0)
                out.line("end", {});
            else
                out.line("end", {low});
            // Bytes behind the end record are no longer taken as records, but they are kept so
            // that the composed slide has the same length and content.
            if (remaining > length) {
                out.raw("# after the end record\n");
                out.bytes(p + length, remaining - length);
            }
            return;
        } else if (kind == kSolidFillKind) {
            // Fill coordinates are signed: the word 65535 prints as -1. A negative y gets the
            // remark "marker", which is a comment and is dropped on reading.
            const int x = int16_t(readWord(p + 2, swap));
            const int y = int16_t(readWord(p + 4, swap));
            if (low == 0)
                out.line("fill", {x, y}, y < 0 ? "marker" : nullptr);
            else
                out.line("fill", {x, y, low}, y < 0 ? "marker" : nullptr);
        } else if (kind == kCommonEndpointKind) {
            out.line("endpoint", {signedByte(uint8_t(low)), signedByte(p[2])});
        } else {
            out.line("colour", {low});
        }
        at += length;
    }
}

// The remark on the first line does not disturb the version line after it, as blank and comment
// lines are passed over before the version is looked for.
void writeOpening(TextWriter& out, int format, bool bigEndian)
{
    out.raw("# a slide as text; dozuvoze compose makes it the slide again, byte for byte\n");
    out.line(kVersionWord, {1});
    out.line("format", {format});
    out.raw(bigEndian ? "order big\n" : "order little\n");
}

// ---- text to slide ---------------------------------------------------------------

struct Line
{
    // Counted from 1 with blank and comment lines included, so it agrees with what an editor
    // shows.
    qint64 number = 0;
    QByteArray keyword;
    QList<QByteArray> fields;
    QByteArray identification; // the decoded quoted text of an identification line
    bool quotedOk = false;
};

// Cuts at the first # without regard to quotes, so it must not be applied to a quoted text before
// that text has been read.
QByteArray withoutComment(const QByteArray& line)
{
    const int hash = line.indexOf('#');
    return hash < 0 ? line : line.left(hash);
}

// Gives -1 for anything else, so that a caller can test a character before using its value.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The quoted text at the start of rest; false when it is not one, or something
// other than a comment follows it.
bool parseQuoted(const QByteArray& rest, QByteArray* decoded)
{
    // Reads character by character with i on the next one not yet used. What was decoded up to a
    // mistake stays in decoded, so its content counts only when the result is true.
    int i = 0;
    while (i < rest.size() && (rest.at(i) == ' ' || rest.at(i) == '\t'))
        ++i;
    if (i >= rest.size() || rest.at(i) != '"')
        return false;
    ++i;
    for (;;) {
        if (i >= rest.size())
            return false;
        const char c = rest.at(i++);
        if (c == '"')
            break;
        if (c != '\\') {
            // Control characters and bytes outside ASCII have to be written as escapes, the way
            // quoted writes them.
            if (uchar(c) < 0x20 || uchar(c) >= 0x7F)
                return false;
            decoded->append(c);
            continue;
        }
        // A backslash as the last character has nothing to escape, and the closing quote is
        // missing as well.
        if (i >= rest.size())
            return false;
        const char e = rest.at(i++);
        if (e == 'r')
            decoded->append('\r');
        else if (e == 'n')
            decoded->append('\n');
        else if (e == 't')
            decoded->append('\t');
        else if (e == '\\' || e == '"')
            decoded->append(e);
        else if (e == 'x' && i + 1 < rest.size() && hexDigit(rest.at(i)) >= 0 && hexDigit(rest.at(i + 1)) >= 0) {
            // Here i stands on the first hex digit, and the condition above has made sure of both:
            // \x1a gives 1 * 16 + 10 = 26.
            decoded->append(char(hexDigit(rest.at(i)) * 16 + hexDigit(rest.at(i + 1))));
            i += 2;
        } else
            return false;
    }
    // From here on the quotes are closed, so a # now does start a comment.
    return withoutComment(rest.mid(i)).trimmed().isEmpty();
}

// Takes plain decimal digits with an optional minus; a plus sign, a space or an empty word is
// refused. The value is written only on success.
bool parseNumber(const QByteArray& word, qint64 minimum, qint64 maximum, qint64* value)
{
    int i = word.startsWith('-') ? 1 : 0;
    // A lone minus has no digits and is refused here. At most 12 digits keep the number below
    // 10^12, so the sum in qint64 cannot overflow before the range is checked; leading zeros count
    // towards the 12.
    if (word.size() == i || word.size() - i > 12)
        return false;
    qint64 number = 0;
    for (; i < word.size(); ++i) {
        if (word.at(i) < '0' || word.at(i) > '9')
            return false;
        number = number * 10 + (word.at(i) - '0');
    }
    if (word.startsWith('-'))
        number = -number;
    if (number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

// One row of the grammar: how many numbers a keyword takes and what each may be. Adding a record
// keyword also needs a branch in Composer::record, whose last branch takes whatever is left as
// bytes.
struct Syntax
{
    const char* keyword;
    int minFields;
    int maxFields;
    qint64 minimum[4];
    qint64 maximum[4];
    // Decides where readLine sends the values: true stores them as a header field, false appends
    // them as a record at once.
    bool header;
};

// Field ranges per keyword; a field past the fourth takes the fourth's range.
const Syntax kSyntax[] = {
    {"format", 1, 1, {1}, {2}, true},
    {"type", 1, 1, {0}, {255}, true},
    {"level", 1, 1, {0}, {255}, true},
    {"high", 2, 2, {0, 0}, {65535, 65535}, true},
    {"aspect", 1, 1, {0}, {4294967295LL}, true},
    {"hardware-fill", 1, 1, {0}, {65535}, true},
    {"header-bytes", kOldFormatHeaderSize, kOldFormatHeaderSize, {0, 0, 0, 0}, {255, 255, 255, 255}, true},
    {"vector", 4, 4, {0, 0, 0, 0}, {32767, 65535, 65535, 65535}, false},
    {"skip", 2, 2, {128, 0}, {250, 255}, false},
    {"offset", 4, 4, {-128, -128, -128, -128}, {127, 127, 127, 127}, false},
    {"end", 0, 1, {0}, {255}, false},
    {"fill", 2, 3, {-32768, -32768, 0}, {32767, 32767, 255}, false},
    {"endpoint", 2, 2, {-128, -128}, {127, 127}, false},
    {"colour", 1, 1, {0}, {255}, false},
    {"bytes", 1, kMaxBytesFields, {0, 0, 0, 0}, {255, 255, 255, 255}, false},
};

// Null means an unknown word. The lines identification, order and records are not in the table, as
// readLine deals with them before it asks here.
const Syntax* syntaxOf(const QByteArray& keyword)
{
    for (const Syntax& syntax : kSyntax) {
        if (keyword == syntax.keyword)
            return &syntax;
    }
    return nullptr;
}

// The 0-based index of the first byte that breaks UTF-8 (an overlong form, a
// surrogate, past U+10FFFF, a stray continuation), or -1. With cutEnd a sequence
// cut by the end of the bytes is taken as whole: the bytes are a line's start.
int firstNonUtf8(const QByteArray& bytes, bool cutEnd)
{
    // Read as unsigned, since plain char may be signed and the comparisons with values from 0x80
    // up would then fail.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = bytes.size();
    int i = 0;
    while (i < size) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80; // the range of the second byte
        unsigned char high = 0xBF;
        // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII
        // characters.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above
            // 0x9F would be a surrogate. The four-byte leads are narrowed in the same way, for
            // overlong forms and for values past U+10FFFF.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            // A continuation byte without a lead ends here, as do 0xC0, 0xC1 and leads from 0xF5
            // up.
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if (i + k >= size)
                return cutEnd ? -1 : i;
            const unsigned char next = p[i + k];
            // The index given is that of the lead byte, not of the byte that failed, so the
            // mistake points to where the character starts.
            if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF))
                return i;
        }
        i += length;
    }
    return -1;
}

// The lines of a device, one at a time, without their LF or CR LF: at most one
// chunk and one line in memory, and a line longer than a line may be is not read
// further.
class TextLines
{
public:
    // End comes only when nothing of a further line was read, so a last line without a line feed
    // is still handed out as Line. TooLong leaves the rest of the line unread: a caller that went
    // on would get its middle as a new line.
    enum class Next { Line, End, TooLong, Failed };

    explicit TextLines(QIODevice* device) : m_device(device) {}

    // With TooLong the line holds its first kMaxSlideTextLineSize + 1 bytes.
    Next next(QByteArray* line)
    {
        line->clear();
        bool any = false;
        for (;;) {
            // Also true before the first read, when the chunk is empty and m_at is 0.
            if (m_at == m_chunk.size()) {
                if (!fill())
                    return m_failed ? Next::Failed : any ? Next::Line : Next::End;
            }
            any = true;
            const char* begin = m_chunk.constData() + m_at;
            const int available = m_chunk.size() - m_at;
            const auto* lineFeed = static_cast<const char*>(std::memchr(begin, '\n', size_t(available)));
            const int take = lineFeed ? int(lineFeed - begin) : available;
            // This can be 0 for a line that is still good: its text and CR filled the room, and
            // the LF opens the next chunk, so that take is 0 as well.
            const int room = kMaxSlideTextLineSize + 1 - line->size(); // + 1: a CR before the LF
            if (take > room) {
                line->append(begin, room);
                m_at += room;
                return Next::TooLong;
            }
            line->append(begin, take);
            m_at += take;
            if (lineFeed) {
                ++m_at;
                break;
            }
        }
        // Only one CR is taken off. If the extra byte allowed above was not a CR, the line is one
        // byte over the limit and the size test below catches it.
        if (line->endsWith('\r'))
            line->chop(1);
        return line->size() > kMaxSlideTextLineSize ? Next::TooLong : Next::Line;
    }

    QString errorString() const { return m_device->errorString(); }

private:
    bool fill()
    {
        // Sized up so that the device can write straight into it, then cut to what came. A short
        // read is normal and just makes a smaller chunk.
        m_chunk.resize(kReadChunkSize);
        m_at = 0;
        for (;;) {
            const qint64 got = m_device->read(m_chunk.data(), kReadChunkSize);
            if (got > 0) {
                m_chunk.resize(int(got));
                return true;
            }
            // Nothing read may mean the end or an error; a file device can be asked which, and its
            // error must not pass for the end of the text.
            const auto* file = qobject_cast<QFileDevice*>(m_device);
            if (file && file->error() != QFileDevice::NoError) {
                m_failed = true;
                break;
            }
            // A random-access device, or one that ends or stays empty, has no more.
            if (got < 0 || !m_device->isSequential() || !m_device->waitForReadyRead(kDeviceWaitMilliseconds))
                break;
        }
        // The empty chunk with m_at at 0 keeps the state that makes next ask for more data again.
        m_chunk.clear();
        return false;
    }

    QIODevice* m_device;
    QByteArray m_chunk;
    int m_at = 0;
    bool m_failed = false;
};

// Builds one slide from one text. The state is not reset between runs, so a new object is needed
// for each text. Two flags mark the progress: m_versionSeen opens the header and m_inRecords
// closes it.
class Composer
{
public:
    SlideTextStatus run(QIODevice* text);

private:
    // Gives false in all cases so that a caller can record the mistake and leave in one statement.
    // Field counts, ranges and the column are not touched, so callers may set them before or
    // after. An empty word is replaced by the keyword, because several messages print the word.
    bool fail(Problem problem, qint64 line, const QByteArray& keyword, const QByteArray& word = QByteArray())
    {
        m_result.code = problem;
        m_result.line = line;
        m_result.keyword = keyword;
        m_result.word = word.isEmpty() ? keyword : word;
        return false;
    }
    bool notText(qint64 line, const QByteArray& raw, bool cutEnd);
    bool readLine(qint64 number, const QByteArray& raw);
    bool header(const Line& line);
    bool startRecords(qint64 lineNumber);
    bool record(const Line& line, const QVector<qint64>& values);
    bool readable();
    // Keeps the low 16 bits, so -1 is written as 0xFFFF. The order of the two bytes depends on
    // m_bigEndian, which must be set before the first call.
    void put16(qint64 value)
    {
        const uint16_t v = uint16_t(value);
        const char high = char(v >> 8);
        const char low = char(v & 0xFF);
        if (m_bigEndian)
            m_bytes.append(high).append(low);
        else
            m_bytes.append(low).append(high);
    }

    SlideTextStatus m_result;
    QHash<QByteArray, Line> m_header; // field lines by keyword
    // Numbers of the header fields that stand in kSyntax; identification and order have an entry
    // in m_header only.
    QHash<QByteArray, QVector<qint64>> m_values;
    bool m_bigEndian = false;
    bool m_inRecords = false;
    bool m_versionSeen = false;
    qint64 m_lastLine = 0;    // the last line that is not blank
    qint64 m_headerLine = 0;  // the line whose fields make the header: records, or header-bytes
    QByteArray m_bytes;
};

// True, with the mistake, when the line holds a NUL byte or is no UTF-8.
bool Composer::notText(qint64 line, const QByteArray& raw, bool cutEnd)
{
    // NUL is valid UTF-8, so it needs a search of its own. It goes first, so a NUL is reported
    // even when another bad byte stands before it.
    int at = raw.indexOf('\0');
    if (at < 0)
        at = firstNonUtf8(raw, cutEnd);
    if (at < 0)
        return false;
    fail(Problem::NotText, line, QByteArray(), raw.mid(at, 1));
    // Counted in bytes from 1, not in characters.
    m_result.column = at + 1;
    return true;
}

// Fields may come in any order, but each only once and before records; nothing is written to the
// slide until startRecords puts them in their places.
bool Composer::header(const Line& line)
{
    if (m_inRecords)
        return fail(Problem::AfterRecords, line.number, line.keyword);
    if (m_header.contains(line.keyword))
        return fail(Problem::Repeated, line.number, line.keyword);
    m_header.insert(line.keyword, line);
    return true;
}

// Checks that the header is complete and fits its format, then writes it as the first bytes of the
// slide.
bool Composer::startRecords(qint64 lineNumber)
{
    if (m_inRecords)
        return fail(Problem::Repeated, lineNumber, "records");
    auto need = [&](const char* field) {
        return m_header.contains(field) || fail(Problem::Missing, lineNumber, "records", field);
    };
    // Stops at the first field that is lacking, so the status names that one.
    if (!need("format") || !need("order"))
        return false;
    const int format = int(m_values.value("format").value(0));
    // readLine lets only little or big through, so anything but big is little here. This has to be
    // known before the first put16 below.
    m_bigEndian = m_header.value("order").fields.value(0) == "big";
    static const char* const kLevel2Fields[] = {"identification", "type", "level", "high", "aspect", "hardware-fill"};
    if (format == 1) {
        // A field of the other format is reported at its own line, not at the line records, since
        // that is the line to change.
        for (const char* field : kLevel2Fields) {
            if (m_header.contains(field))
                return fail(Problem::WrongFormat, m_header.value(field).number, field);
        }
        if (!need("header-bytes"))
            return false;
        m_headerLine = m_header.value("header-bytes").number;
        // The syntax table demands exactly kOldFormatHeaderSize numbers from 0 to 255, so the
        // header gets its full length without another check.
        for (qint64 byte : m_values.value("header-bytes"))
            m_bytes.append(char(byte));
    } else {
        if (m_header.contains("header-bytes"))
            return fail(Problem::WrongFormat, m_header.value("header-bytes").number, "header-bytes");
        for (const char* field : kLevel2Fields) {
            if (!need(field))
                return false;
        }
        m_headerLine = lineNumber;
        // readLine has already checked that this has kIdentificationSize bytes; the fields after
        // it rely on that for their offsets.
        m_bytes = m_header.value("identification").identification;
        m_bytes.append(char(m_values.value("type").value(0)));
        m_bytes.append(char(m_values.value("level").value(0)));
        put16(m_values.value("high").value(0));
        put16(m_values.value("high").value(1));
        const uint32_t aspect = uint32_t(m_values.value("aspect").value(0));
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes.append(char((aspect >> shift) & 0xFF)); // always least significant byte first
        put16(m_values.value("hardware-fill").value(0));
        put16(kTestNumberSameOrder); // written in the slide's order, it tells the order
    }
    // Set last, when m_bytes holds the whole header, because from now on each record is appended
    // right behind it.
    m_inRecords = true;
    return true;
}

// Relies on readLine for the number and range of the values: required ones are taken by index,
// optional ones by value(), which gives 0 when they are absent.
bool Composer::record(const Line& line, const QVector<qint64>& v)
{
    if (!m_inRecords)
        return fail(Problem::RecordTooEarly, line.number, line.keyword);
    const QByteArray& k = line.keyword;
    // Packs the kind above the low byte: skip 130 5 gives 130 * 256 + 5 = 33285. The cast to
    // uint8_t keeps a negative step in its byte; without it the sign bits of -3 would overwrite
    // the kind.
    auto word = [&](unsigned kind, qint64 low) { put16(qint64((kind << 8) | uint8_t(low))); };
    // The table holds the first value to 32767, so the high byte of the opening word stays below
    // 128, where the skip kinds begin, and the record cannot be read back as another kind.
    if (k == "vector") {
        for (qint64 value : v)
            put16(value);
    } else if (k == "skip") {
        word(unsigned(v[0]), v[1]);
    } else if (k == "offset") {
        word(kOffsetVectorKind, v[0]);
        m_bytes.append(char(v[1])).append(char(v[2])).append(char(v[3]));
    } else if (k == "end") {
        word(kEndKind, v.value(0));
    } else if (k == "fill") {
        word(kSolidFillKind, v.value(2));
        put16(v[0]);
        put16(v[1]);
    } else if (k == "endpoint") {
        word(kCommonEndpointKind, v[0]);
        m_bytes.append(char(v[1]));
    } else if (k == "colour") {
        word(kColourKind, v[0]);
    } else { // bytes
        for (qint64 value : v)
            m_bytes.append(char(value));
    }
    // Tested after appending, so the array may pass the limit by one line's worth before the work
    // stops. The header counts towards the size too.
    if (m_bytes.size() > kMaxSlideFromTextSize) {
        m_result.maximum = kMaxSlideFromTextSize;
        return fail(Problem::TooLarge, line.number, line.keyword);
    }
    return true;
}

// The slide as the reader that render and info use takes it: a header it decodes.
bool Composer::readable()
{
    // Filled only to learn whether the bytes are accepted; its content is not used.
    SlideStruct record;
    if (borrowSlideFile(m_bytes, &record))
        return true;
    // The mistake is put at the line that completed the header, as no single field can be blamed,
    // and the reason is worked out from the header bytes alone.
    fail(Problem::NotASlide, m_headerLine, QByteArray(),
         slideHeaderReason(m_bytes.left(kMaxSlideHeaderSize)).toUtf8());
    return false;
}

bool Composer::readLine(qint64 number, const QByteArray& raw)
{
    Line line;
    line.number = number;
    // simplified() trims the ends and turns each run of blanks or tabs into one space, so the
    // split further down yields no empty fields.
    const QByteArray content = withoutComment(raw).simplified();
    if (content.isEmpty())
        return true;
    m_lastLine = line.number;
    const int space = content.indexOf(' ');
    line.keyword = space < 0 ? content : content.left(space);
    if (!m_versionSeen) {
        // Extra blanks and a comment are gone by now, so the comparison can be exact: any other
        // number after the word is refused.
        if (content != QByteArray(kVersionWord) + " 1") {
            fail(Problem::NoVersion, line.number, line.keyword);
            return false;
        }
        m_versionSeen = true;
        return true;
    }
    if (line.keyword == "identification") {
        // The quoted text may hold spaces and #: it is read from the raw line.
        const int start = raw.indexOf("identification") + int(sizeof "identification") - 1;
        // The decoding must come first, as the size is that of the decoded bytes: \r counts as
        // one, not two.
        if (!parseQuoted(raw.mid(start), &line.identification) || line.identification.size() != kIdentificationSize) {
            fail(Problem::Identification, line.number, line.keyword);
            return false;
        }
        return header(line);
    }
    line.fields = space < 0 ? QList<QByteArray>() : content.mid(space + 1).split(' ');
    if (line.keyword == "records") {
        if (!line.fields.isEmpty()) {
            m_result.minFields = m_result.maxFields = 0;
            fail(Problem::FieldCount, line.number, line.keyword);
            return false;
        }
        return startRecords(line.number);
    }
    if (line.keyword == "order") {
        if (line.fields.size() != 1 || (line.fields.at(0) != "little" && line.fields.at(0) != "big")) {
            // With no field at all the keyword stands in for the missing word. The bounds on the
            // next line mark this as a choice of words and not of numbers.
            fail(Problem::Number, line.number, line.keyword, line.fields.value(0, line.keyword));
            m_result.minimum = m_result.maximum = -1; // the words little and big
            return false;
        }
        return header(line);
    }
    const Syntax* syntax = syntaxOf(line.keyword);
    if (!syntax) {
        fail(Problem::UnknownWord, line.number, line.keyword);
        return false;
    }
    if (line.fields.size() < syntax->minFields || line.fields.size() > syntax->maxFields) {
        m_result.minFields = syntax->minFields;
        m_result.maxFields = syntax->maxFields;
        fail(Problem::FieldCount, line.number, line.keyword);
        return false;
    }
    QVector<qint64> values;
    values.reserve(line.fields.size());
    for (int i = 0; i < line.fields.size(); ++i) {
        // Lines with many numbers share the fourth range: the number at index 20 of a bytes line
        // is checked against entry 3.
        const int range = qMin(i, 3);
        qint64 value = 0;
        if (!parseNumber(line.fields.at(i), syntax->minimum[range], syntax->maximum[range], &value)) {
            m_result.minimum = syntax->minimum[range];
            m_result.maximum = syntax->maximum[range];
            fail(Problem::Number, line.number, line.keyword, line.fields.at(i));
            return false;
        }
        values.append(value);
    }
    if (syntax->header) {
        // The field is registered before its values are stored, so a repeated field cannot replace
        // the first one's numbers.
        if (!header(line))
            return false;
        m_values.insert(line.keyword, values);
        return true;
    }
    return record(line, values);
}

SlideTextStatus Composer::run(QIODevice* text)
{
    TextLines lines(text);
    QByteArray raw;
    for (qint64 number = 1;; ++number) {
        const TextLines::Next next = lines.next(&raw);
        // Done before the result is looked at, so that a mark in front of a first line that is too
        // long is removed as well.
        if (number == 1 && raw.startsWith(kByteOrderMark))
            raw.remove(0, int(sizeof kByteOrderMark) - 1);
        if (next == TextLines::Next::End)
            break;
        if (next == TextLines::Next::Failed) {
            fail(Problem::ReadFailed, number, QByteArray(), lines.errorString().toUtf8());
            return m_result;
        }
        if (next == TextLines::Next::TooLong) {
            // A binary file often has no line feed for a long stretch, so it is checked for being
            // text before its length is blamed. The line may be cut inside a character, hence
            // cutEnd is true.
            if (!notText(number, raw, true))
                fail(Problem::LineTooLong, number, QByteArray());
            return m_result;
        }
        // The order matters: a line is parsed only once it is known to be text.
        if (notText(number, raw, false) || !readLine(number, raw))
            return m_result;
    }
    if (!m_versionSeen) {
        fail(Problem::NoVersion, qMax<qint64>(m_lastLine, 1), QByteArray());
        return m_result;
    }
    if (!m_inRecords) {
        fail(Problem::Missing, m_lastLine + 1, QByteArray(), "records");
        return m_result;
    }
    if (!readable())
        return m_result;
    // The bytes are handed over only here, so a status with a mistake carries no half-made slide.
    m_result.bytes = m_bytes;
    return m_result;
}

} // namespace

QByteArray slideToText(const QByteArray& slideFile, bool* ok)
{
    const SlideHeader header = decodeSlideHeader(slideFile);
    if (ok)
        *ok = header.isSlide;
    if (!header.isSlide)
        return QByteArray();
    // Format 1 has a header of another size and no named fields; that function also sets ok anew
    // from the file's size.
    if (header.oldFormat)
        return oldFormatSlideToText(slideFile, header.bigEndian(), ok);
    const auto* bytes = reinterpret_cast<const unsigned char*>(slideFile.constData());
    const bool swap = header.bigEndian();
    TextWriter out;
    writeOpening(out, 2, swap);
    out.raw("identification " + quoted(bytes, kIdentificationSize) + '\n');
    out.line("type", {header.typeIndicator});
    out.line("level", {header.levelIndicator});
    out.line("high", {header.highX, header.highY});
    out.line("aspect", {header.aspectRatioRaw});
    out.line("hardware-fill", {header.hardwareFill});
    writeRecords(out, bytes + kSlideHeaderSize, slideFile.size() - kSlideHeaderSize, swap);
    return out.text();
}

// The byte order is the caller's to give, as nothing in the header bytes is looked at here. A file
// shorter than the header gives an empty text; one of exactly that size gives the header and a
// line records with nothing after it.
QByteArray oldFormatSlideToText(const QByteArray& slideFile, bool bigEndian, bool* ok)
{
    if (ok)
        *ok = slideFile.size() >= kOldFormatHeaderSize;
    if (slideFile.size() < kOldFormatHeaderSize)
        return QByteArray();
    const auto* bytes = reinterpret_cast<const unsigned char*>(slideFile.constData());
    TextWriter out;
    writeOpening(out, 1, bigEndian);
    out.raw("header-bytes");
    for (int i = 0; i < kOldFormatHeaderSize; ++i)
        out.raw(' ' + QByteArray::number(bytes[i]));
    out.raw("\n");
    writeRecords(out, bytes + kOldFormatHeaderSize, slideFile.size() - kOldFormatHeaderSize, bigEndian);
    return out.text();
}

SlideTextStatus slideFromText(QIODevice* text)
{
    SlideTextStatus result;
    if (!text || !text->isReadable()) {
        result.code = Problem::ReadFailed;
        result.line = 1;
        result.word = text ? text->errorString().toUtf8() : QByteArray();
    } else {
        result = Composer().run(text);
    }
    // The reason is made in this one place, so the code above needs to fill in only the parts of
    // the status.
    if (!result.ok())
        result.reason = textProblem(result);
    return result;
}

SlideTextStatus slideFromText(const QByteArray& text)
{
    // A buffer is a random-access device, so reading it ends at its last byte without waiting for
    // more. It lives until the call returns, which is as long as the reader keeps its pointer.
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return slideFromText(&buffer);
}

// A quick guess from the first line with content. The number after the word is not checked, so a
// text with another version still counts as slide text and gets its exact mistake from the
// composer.
bool looksLikeSlideText(const QByteArray& bytes)
{
    const QByteArray start = bytes.startsWith(kByteOrderMark) ? bytes.mid(int(sizeof kByteOrderMark) - 1) : bytes;
    // Only this much of the start is searched: a longer run of comments before the version line
    // gives false.
    for (const QByteArray& line : start.left(4096).split('\n')) {
        const QByteArray content = withoutComment(line).simplified();
        if (!content.isEmpty())
            return content.startsWith(kVersionWord);
    }
    return false;
}

} // namespace dz
