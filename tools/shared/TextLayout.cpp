/*
 * Measures and lays out text by terminal columns instead of by QString length. displayWidth()
 * walks the code points and asks hasNoWidth() and then isWide() about each one. TextTable::lines()
 * uses these widths twice: first to find the widest cell of each column, then through columnText()
 * to pad the cells. escapeControlCharacters() stands apart: the table does not call it, so a
 * caller has to escape its cells before adding them if each row is to stay on one line.
 */
#include "TextLayout.h"

#include <QVector>
#include <algorithm>

namespace dztool {
namespace {

// Both ends belong to the range.
struct Range
{
    char32_t first;
    char32_t last;
};

// Wide (W) and full-width (F) characters of Unicode's East Asian Width property,
// in ranges, as terminals give them two columns.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1AFF0, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

// Binary search, so kWide must stay in ascending order without overlaps; a new range has to go in
// at its place.
bool isWide(char32_t c)
{
    const auto* end = std::end(kWide);
    // Finds the first range that does not end before c; whether c lies in it is still open. For
    // 0x2330 this is 0x23E9 to 0x23EC, which starts after it, so the result is false.
    const auto* range = std::lower_bound(std::begin(kWide), end, c,
                                         [](const Range& r, char32_t value) { return r.last < value; });
    return range != end && range->first <= c;
}

// The Unicode category decides for most characters; those that need a rule of their own follow the
// switch.
bool hasNoWidth(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return c != 0x00AD; // the soft hyphen is shown
    default:
        break;
    }
    // Hangul vowels and final consonants join the syllable before them; a zero
    // width space takes no column.
    return (c >= 0x1160 && c <= 0x11FF) || c == 0x200B;
}

QString columnText(const QString& cell, int width, TextTable::Align align)
{
    // QString counts UTF-16 units, so the padding comes from the display width: a cell of two wide
    // characters in a column of 6 gets 2 spaces, not 4.
    const QString padding(std::max(0, width - displayWidth(cell)), QLatin1Char(' '));
    return align == TextTable::Align::Right ? padding + cell : cell + padding;
}

} // namespace

QString escapeControlCharacters(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Going by UTF-16 unit is enough: surrogates lie outside the tested ranges, so a pair is
    // copied whole.
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // The three named escapes come before the range test, which would otherwise write a
        // newline as \x0a. An escape character (0x1B) becomes \x1b.
        if (u == '\n')
            escaped += QLatin1String("\\n");
        else if (u == '\r')
            escaped += QLatin1String("\\r");
        else if (u == '\t')
            escaped += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            escaped += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else if (u == 0x2028 || u == 0x2029)
            escaped += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        else
            escaped += c;
    }
    return escaped;
}

// A control character counts as one column here, so text should be measured after it has been
// escaped.
int displayWidth(const QString& text)
{
    int width = 0;
    // UCS-4 makes a surrogate pair one character, so an emoji is looked up by its real code point.
    for (const char32_t c : text.toUcs4()) {
        // This test has to come first: some combining marks, such as U+3099, also lie inside a
        // range of kWide and would count as 2.
        if (hasNoWidth(c))
            continue;
        width += isWide(c) ? 2 : 1;
    }
    return width;
}

// Two passes, because a width is known only after the last row. With a left and a right column,
// the rows (ab, 5) and (c, 12) give the widths 2 and 2 and the lines "ab  5" and "c  12".
QStringList TextTable::lines() const
{
    QVector<int> widths(m_align.size(), 0);
    for (const QStringList& row : m_rows) {
        // A row may have fewer or more cells than there are columns; extra cells do not affect any
        // width.
        for (int column = 0; column < m_align.size() && column < row.size(); ++column)
            widths[column] = std::max(widths[column], displayWidth(row.at(column)));
    }
    QStringList lines;
    for (const QStringList& row : m_rows) {
        QStringList cells;
        for (int column = 0; column < row.size(); ++column) {
            if (column >= m_align.size()) {
                // This space and the one from join() make the two that set a remark apart.
                cells << QLatin1Char(' ') + row.at(column);
                continue;
            }
            // The last column of a left-aligned table needs no padding.
            const bool last = column == row.size() - 1;
            // Last means last in its own row: a short row ends without trailing spaces, while a
            // cell followed by a remark is padded so that the remarks line up.
            cells << (last && m_align.at(column) == Align::Left ? row.at(column)
                                                                  : columnText(row.at(column), widths.at(column),
                                                                               m_align.at(column)));
        }
        lines << cells.join(QLatin1Char(' '));
    }
    return lines;
}

} // namespace dztool
