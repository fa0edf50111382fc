/*
 * Exercises the small host layer: bounded C string calls, the string class with its eight-bit
 * conversions, the file search of the system services, and the allocator. The tests call one
 * another for nothing, but they share process state. The string tests set the locale codec to
 * UTF-8 and leave it set, and the directory search test empties the search path again when it is
 * done. No test needs a GUI, so the program runs on a plain core application.
 */
#include "DoZuvoze.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>
#include <cstring>

class HostTest : public QObject
{
    Q_OBJECT
private slots:
    void strnicmp_data();
    void strnicmp();
    void strcpyNeverOverruns();
    void stringRoundTripsThroughEightBit();
    void eightBitLimitKeepsWholeCharacters();
    void findFileReturnsExistingNameItself();
    void findFileSearchesDirectoriesInOrder();
    void findFileMissReturnsNameThatDoesNotOpen();
    void allocatorGivesBlockForZeroBytes();
};

void HostTest::strnicmp_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << QByteArray("AutoCAD Slide Library 1.0") << QByteArray("AutoCAD Slide Library 1.0") << 25 << true;
    QTest::newRow("case") << QByteArray("autocad slide library 1.0") << QByteArray("AutoCAD Slide Library 1.0") << 25 << true;
    QTest::newRow("differs") << QByteArray("AutoCAD Slide Library 2.0") << QByteArray("AutoCAD Slide Library 1.0") << 25 << false;
    // With n = 3 the comparison stops before X and Y, so the names count as equal.
    QTest::newRow("past n") << QByteArray("abcX") << QByteArray("ABCY") << 3 << true;
    // The terminator takes part: at index 3 a NUL meets 'd', so a prefix is not equal to the
    // longer string.
    QTest::newRow("shorter") << QByteArray("abc") << QByteArray("abcd") << 4 << false;
}

void HostTest::strnicmp()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, n);
    QFETCH(bool, equal);
    QCOMPARE(CWin32_StdLib::_strnicmp(a.constData(), b.constData(), n) == 0, equal);
}

void HostTest::strcpyNeverOverruns()
{
    char dst[8];
    // The filler is not zero, so a missing terminator would show as extra x characters in the
    // comparison below.
    std::memset(dst, 'x', sizeof dst);
    QCOMPARE(CWin32_StdLib::strcpy_s(dst, 8, "abc"), 0);
    QCOMPARE(QByteArray(dst), QByteArray("abc"));
    // Ten characters do not fit into eight bytes. The call must report this and still leave the
    // first seven characters and a terminator.
    QVERIFY(CWin32_StdLib::strcpy_s(dst, 8, "abcdefghij") != 0);
    QCOMPARE(QByteArray(dst), QByteArray("abcdefg"));
}

void HostTest::stringRoundTripsThroughEightBit()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    CKtString s(QStringLiteral("Tür"));
    QCOMPARE(QByteArray(s.ansi_str()), QByteArray("T\xc3\xbcr"));
    QCOMPARE(CKtString(OdAnsiString("T\xc3\xbcr")).text(), QStringLiteral("Tür"));
    QCOMPARE(CKtString(L"door").compareNoCase(CKtString(QStringLiteral("DOOR"))), 0);
    CKtString upper(QStringLiteral("arrow.left"));
    upper.makeUpper();
    QCOMPARE(upper.text(), QStringLiteral("ARROW.LEFT"));
    upper += CKtString(L".slb");
    QCOMPARE(upper.text(), QStringLiteral("ARROW.LEFT.slb"));
}

void HostTest::eightBitLimitKeepsWholeCharacters()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // In UTF-8 this is 254 + 2 = 256 bytes. The limit of 255 would split the last character, so
    // that character is dropped whole and 254 bytes remain.
    const QString name = QString(254, QLatin1Char('a')) + QStringLiteral("ü");
    QCOMPARE(CKtString::toEightBitLimited(name, 255), QByteArray(254, 'a'));
    QCOMPARE(CKtString::toEightBitLimited(QStringLiteral("abc"), 255), QByteArray("abc"));
}

void HostTest::findFileReturnsExistingNameItself()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.slb"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    CKtString found;
    QCOMPARE(GetKtSystemServices()->findFile(found, CKtString(path), 0, 0, 0), 1);
    QCOMPARE(found.text(), path);
}

void HostTest::findFileSearchesDirectoriesInOrder()
{
    QTemporaryDir first, second;
    for (QTemporaryDir* d : {&first, &second}) {
        QFile f(d->filePath(QStringLiteral("symbols.slb")));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Both existing directories hold the file, so the result shows that order decides and that a
    // missing directory is passed over.
    GetKtSystemServices()->setSearchPath({QStringLiteral("/nonexistent-dir"), first.path(), second.path()});
    CKtString found;
    // The directory in the requested name does not exist; the match comes from looking up its last
    // part, symbols.slb, in the search path.
    QCOMPARE(GetKtSystemServices()->findFile(found, CKtString(QStringLiteral("/elsewhere/symbols.slb")), 0, 0, 0), 1);
    QCOMPARE(found.text(), QDir(first.path()).filePath(QStringLiteral("symbols.slb")));
    // The search path outlives this test, while the temporary directories do not.
    GetKtSystemServices()->setSearchPath({});
}

void HostTest::findFileMissReturnsNameThatDoesNotOpen()
{
    CKtString found(QStringLiteral("stale"));
    QCOMPARE(GetKtSystemServices()->findFile(found, CKtString(QStringLiteral("no-such-library.slb")), 0, 0, 0), 0);
    // An empty name opens nothing (QFile would only warn about it).
    QFile f(found.text());
    QVERIFY(found.isEmpty() || !f.open(QIODevice::ReadOnly));
}

void HostTest::allocatorGivesBlockForZeroBytes()
{
    void* block = odrxAlloc(0);
    // The C standard lets malloc(0) return null; callers here may rely on a real block that is
    // then freed as usual.
    QVERIFY(block != nullptr);
    odrxFree(block);
}

QTEST_GUILESS_MAIN(HostTest)
#include "tst_host.moc"
