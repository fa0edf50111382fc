/*
 * Holds text as Unicode and converts it to and from the locale's 8-bit encoding at the edges. Both
 * directions go through one codec, so they agree with each other. The 8-bit form is made on
 * request and kept in the object, and changes to the text clear it.
 */
#include "KtKernel.h"
#include "OdRuntime.h"

#include <QTextCodec>

namespace {

QTextCodec* eightBitCodec()
{
    // codecForLocale never returns null in Qt 5; Latin-1 guards a broken set-up.
    QTextCodec* codec = QTextCodec::codecForLocale();
    return codec ? codec : QTextCodec::codecForName("ISO-8859-1");
}

} // namespace

CKtString::CKtString() = default;
CKtString::CKtString(const QString& text) : m_text(text) {}
CKtString::CKtString(const wchar_t* text) : m_text(text ? QString::fromWCharArray(text) : QString()) {}
CKtString::CKtString(const char* text) : m_text(text ? fromEightBit(text) : QString()) {}
CKtString::CKtString(const OdAnsiString& text) : m_text(fromEightBit(text.c_str(), text.getLength())) {}
CKtString::CKtString(const CKtString& other) : m_text(other.m_text) {}
CKtString& CKtString::operator=(const CKtString& other)
{
    m_text = other.m_text;
    m_ansi.clear();
    return *this;
}
CKtString::~CKtString() = default;

CKtString::operator const QString&() const { return m_text; }
const QString& CKtString::text() const { return m_text; }
bool CKtString::isEmpty() const { return m_text.isEmpty(); }

void CKtString::makeUpper()
{
    m_text = m_text.toUpper();
    m_ansi.clear();
}

// The pointer leads into m_ansi: it holds until the next ansi_str call on this object, a change to
// its text or its destruction.
const char* CKtString::ansi_str() const
{
    m_ansi = toEightBit(m_text);
    return m_ansi.constData();
}

int CKtString::compareNoCase(const CKtString& other) const
{
    return QString::compare(m_text, other.m_text, Qt::CaseInsensitive);
}

CKtString& CKtString::operator+=(const CKtString& suffix)
{
    m_text += suffix.m_text;
    m_ansi.clear();
    return *this;
}

QByteArray CKtString::toEightBit(const QString& text)
{
    return eightBitCodec()->fromUnicode(text);
}

QString CKtString::fromEightBit(const char* bytes, int length)
{
    if (!bytes)
        return QString();
    // A negative length means the bytes end at their first null.
    if (length < 0)
        length = int(qstrlen(bytes));
    return eightBitCodec()->toUnicode(bytes, length);
}

// In UTF-8, "aé" limited to 2 bytes gives "a", since é alone takes two.
QByteArray CKtString::toEightBitLimited(const QString& text, int maxBytes)
{
    QByteArray whole = toEightBit(text);
    if (whole.size() <= maxBytes)
        return whole;
    // Grow by whole characters (a surrogate pair counts as one) while they fit.
    QByteArray kept;
    int i = 0;
    while (i < text.size()) {
        const int step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        // The whole prefix is encoded anew each time, so its size is right even where a codec's
        // output depends on earlier characters.
        const QByteArray next = toEightBit(text.left(i + step));
        if (next.size() > maxBytes)
            break;
        kept = next;
        i += step;
    }
    return kept;
}
