#ifndef DOZUVOZE_KTKERNEL_H
#define DOZUVOZE_KTKERNEL_H

// The library's side of the host kernel: a string class, two C-library shims and
// the system-services object with its file search.
//
// 8-bit text. Every name that crosses between 8-bit bytes and QString (slide
// library directory names, image library entry names, ansi_str()) uses one
// encoding: the codec of the system locale, QTextCodec::codecForLocale(). An
// application that wants another one sets it with QTextCodec::setCodecForLocale()
// before it calls the library. ASCII always maps to one byte per character.

#include "DoZuvozeExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class OdAnsiString;

// The host's string: text, with its 8-bit form in the library's encoding.
class DOZUVOZE_EXPORT CKtString
{
public:
    CKtString();
    // From text, or from a NUL-terminated wide string.
    CKtString(const QString& text);
    CKtString(const wchar_t* text);
    CKtString(const char* text);           // 8-bit, in the library's encoding
    CKtString(const OdAnsiString& text);   // 8-bit, in the library's encoding
    // Copies.
    CKtString(const CKtString& other);
    CKtString& operator=(const CKtString& other);
    ~CKtString();

    // The text.
    operator const QString&() const;
    const QString& text() const;

    bool isEmpty() const; // no characters
    void makeUpper(); // turns the text into upper case
    // NUL-terminated 8-bit copy in the library's encoding, valid while the string lives
    // and is not changed.
    const char* ansi_str() const;
    // 0 when equal ignoring letter case, otherwise negative or positive.
    int compareNoCase(const CKtString& other) const;
    // Appends suffix.
    CKtString& operator+=(const CKtString& suffix);

    // The library's one 8-bit encoding (see above).
    static QByteArray toEightBit(const QString& text);
    static QString fromEightBit(const char* bytes, int length = -1);
    // The 8-bit form of text cut to at most maxBytes bytes without splitting a
    // character: whole characters only, as many as fit.
    static QByteArray toEightBitLimited(const QString& text, int maxBytes);

private:
    QString m_text;
    mutable QByteArray m_ansi;
};

// The host's C library helpers for 8-bit strings.
class DOZUVOZE_EXPORT CWin32_StdLib
{
public:
    // 0 when the first n characters are equal ignoring ASCII letter case; the
    // comparison stops at a NUL in either string.
    static int _strnicmp(const char* a, const char* b, int n);
    // Copies src with its NUL into dst, never more than size bytes. A source that
    // does not fit is cut so that dst still ends in a NUL; returns 0 when it fitted,
    // non-zero when it was cut or the arguments were unusable.
    static int strcpy_s(char* dst, unsigned size, const char* src);
};

// The host's system services. findFile is the fifth virtual operation.
class DOZUVOZE_EXPORT KtSystemServices
{
public:
    KtSystemServices();
    // The product's name, its working directory, whether a path names an existing file, and the directories findFile searches.
    virtual QString productName() const;
    virtual QString currentDirectory() const;
    virtual bool fileExists(const CKtString& path) const;
    virtual QStringList searchPath() const;
    // Looks for fileName: the name itself when it names an existing file, otherwise
    // the first directory of the search path that holds a file of that name (for an
    // absolute name, of its last component). Stores the full path in result and
    // returns 1; when nothing is found, stores an empty string (which opens as no
    // file) and returns 0. The last three arguments are reserved and passed as 0.
    virtual int findFile(CKtString& result, const CKtString& fileName, int reserved1, int reserved2,
                         int reserved3) const;
    virtual ~KtSystemServices();

    // The ordered list of directories findFile searches; empty by default.
    void setSearchPath(const QStringList& directories);

private:
    QStringList m_searchPath;
};

// The process-wide system-services object of the host.
DOZUVOZE_EXPORT KtSystemServices* GetKtSystemServices();

#endif
