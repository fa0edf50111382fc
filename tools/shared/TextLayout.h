#ifndef DOZUVOZE_TOOL_TEXTLAYOUT_H
#define DOZUVOZE_TOOL_TEXTLAYOUT_H

// Names in listings: one line each, whatever they hold, in columns that line up
// on a terminal.

#include <QString>
#include <QStringList>
#include <QVector>

namespace dztool {

// The text with every control character written as an escape, so that it takes
// one line: \n, \r, \t, and \xNN for the other C0 and C1 controls and DEL (\uNNNN
// for the line and paragraph separators). Other characters, the backslash
// included, stay as they are.
QString escapeControlCharacters(const QString& text);

// The columns a terminal gives the text, as wcwidth counts them: 2 for wide and
// full-width East Asian characters, 0 for combining marks and other characters
// of no width, 1 for the rest.
int displayWidth(const QString& text);

// Rows of cells printed in columns separated by one space, each as wide as its
// widest cell by display width; numbers are aligned right.
class TextTable
{
public:
    enum class Align { Left, Right };
    explicit TextTable(const QVector<Align>& columns) : m_align(columns) {}
    void addRow(const QStringList& cells) { m_rows.append(cells); }
    // One line per row; a cell past the last column is added after two spaces,
    // unpadded (a remark such as "corrupt: ...").
    QStringList lines() const;

private:
    QVector<Align> m_align;
    QVector<QStringList> m_rows;
};

} // namespace dztool

#endif
