// The library never prints: every exported operation, given empty, missing or
// wrong paths and undecodable pictures, sends nothing to Qt's message handler
// and writes nothing to standard error.

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace testwriters;

using LibraryCall = std::function<void(const QDir& dir)>;
// Lets a std::function travel as a test data column, through addColumn and QFETCH. The macro
// specialises a Qt template and so must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(LibraryCall)

namespace {

// Qt's message handler is a plain function pointer without a context argument, so the messages are
// gathered in a global. init empties it before each row, and nothingIsPrinted reads it after the
// call.
QStringList g_messages;

// Takes messages of every severity, debug output included, and passes none on. What Qt reports
// therefore does not turn up in the captured standard error as well, and the two checks stay
// separate.
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages << message;
}

// Progress callback for the operations that demand one; it ignores its arguments and answers zero
// every time.
int ignoreProgress(int, QString, void*)
{
    return 0;
}

// What f writes straight to standard error, past Qt (as libpng does).
QByteArray standardErrorOf(const std::function<void()>& f)
{
    QTemporaryFile capture;
    // The caller expects an empty result, so returning a text here makes the row fail instead of
    // passing without having looked.
    if (!capture.open())
        return "cannot capture standard error";
    // Text still buffered from before the call goes to the real standard error; otherwise it would
    // be flushed into the capture and blamed on f.
    std::fflush(stderr);
    // The switch is made on the file descriptor, which catches C libraries writing to stderr as
    // well as direct writes. This duplicate keeps the original open so that it can be put back.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    // What f leaves in the stdio buffer is flushed while the descriptor still points at the
    // capture file, and only then is the original restored.
    f();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its file position with the capture, which now stands at the
    // end of whatever was written; without going back, nothing would be read.
    capture.seek(0);
    return capture.readAll();
}

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

// Runs Qt's own image writer on a memory buffer, so the damaged files below start out as real
// pictures.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Picture files that stop halfway or are damaged inside: the decoders of some
// formats complain about such data through Qt's message handler.
QList<NamedBytes> damagedBitmaps()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    const QByteArray png = encoded(image, "PNG");
    const QByteArray jpeg = encoded(image, "JPEG");
    // The PNG signature takes 8 bytes, the chunk's length and type 8 more, and the IHDR data 13,
    // so index 29 is the first byte of the stored checksum. Flipping bits with 0x55 is certain to
    // change it, while the picture data stay as they were encoded.
    QByteArray pngBadChecksum = png;
    pngBadChecksum[29] = char(pngBadChecksum[29] ^ 0x55); // inside the IHDR chunk, before its CRC
    QByteArray jpegCut = jpeg.left(jpeg.size() / 2);
    // An IEND chunk is 12 bytes long: length, type and checksum of 4 each, with no data. Removing
    // 13 takes all of it and the last byte of the chunk before.
    QByteArray pngTruncatedChunk = png;
    pngTruncatedChunk.chop(13); // into the IDAT chunk, IEND gone
    // These names are used twice: as entry names in pictures.lib, and by nothingIsPrinted_data to
    // ask for each entry again. A picture added here gets its row without further work.
    return {
        {"png-truncated-chunk", pngTruncatedChunk, 0},
        {"png-cut", png.left(png.size() / 2), 0},
        {"png-bad-crc", pngBadChecksum, 0},
        {"jpeg-cut", jpegCut, 0},
        {"jpeg-garbage", jpeg.left(200) + QByteArray(300, '\x5a'), 0},
        {"bmp-cut", bmpFile(image).left(80), 0},
        {"gif-header", QByteArray("GIF89a") + QByteArray(20, '\xff'), 0},
        {"empty", QByteArray(), 0},
    };
}

} // namespace

// initTestCase writes the input files once. init and cleanup then run around every data row, so
// the recording handler is in place only while a row is being tested.
class QuietTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingIsPrinted_data();
    void nothingIsPrinted();
    void wholePicturesStillDecode_data();
    void wholePicturesStillDecode();

private:
    // Shared by all rows, so files that one call writes, such as out.slb, are still there for
    // later ones.
    QTemporaryDir m_dir;
    // The handler that was active before init, kept for cleanup to put back.
    QtMessageHandler m_previous = nullptr;
};

void QuietTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QDir dir(m_dir.path());
    // A directory with a library's name: the path exists, yet cannot be read as a file, which is a
    // different failure from a missing path.
    QVERIFY(dir.mkdir("folder.slb"));
    QVERIFY(writeFile(dir.filePath("door.sld"), SlideWriter(99, 99).vector(0, 0, 99, 99).end().bytes()));
    QVERIFY(writeFile(dir.filePath("symbols.slb"), slideLibrary({{"DOOR", readFile(dir.filePath("door.sld"))}})));
    // The damaged pictures are stored in an image library because the function that decodes them
    // takes a library and an entry name.
    QVERIFY(writeFile(dir.filePath("pictures.lib"), imageLibrary(damagedBitmaps())));
}

void QuietTest::init()
{
    // Emptied before the handler is installed, so a message recorded in one row cannot fail the
    // next.
    g_messages.clear();
    m_previous = qInstallMessageHandler(recordMessage);
}

// Qt Test calls this after a failed row too, so the recording handler does not stay behind to
// swallow later messages.
void QuietTest::cleanup()
{
    qInstallMessageHandler(m_previous);
}

// Fifteen operations are tried with three bad paths each, then come eight damaged pictures and two
// drawing cases, 55 rows in all. The calls are only stored here; nothingIsPrinted runs them later.
void QuietTest::nothingIsPrinted_data()
{
    QTest::addColumn<LibraryCall>("call");
    // newRow copies the tag, so the temporary byte arrays the tags are built from may end with the
    // statement.
    auto row = [](const char* tag, LibraryCall call) { QTest::newRow(tag) << call; };

    for (const QString& path : {QString(), QStringLiteral("missing.sld"), QStringLiteral("folder.slb")}) {
        const QByteArray what = path.isEmpty() ? QByteArray("empty path") : path.toLatin1();
        // Captures the path by value because the stored calls outlive the loop. An empty path has
        // to be passed on as empty: QDir::filePath would turn it into the directory itself, and
        // the empty case would never be tested.
        auto at = [path](const QDir& dir) { return path.isEmpty() ? QString() : dir.filePath(path); };
        row(("OpenSlideFile, " + what).constData(), [at](const QDir& dir) {
            // Cleared first, since the record is handed to DestroySlideData whether or not the
            // slide could be opened.
            SlideStruct slide{};
            CDoZuvoze::OpenSlideFile(at(dir), &slide);
            CDoZuvoze::DestroySlideData(&slide);
        });
        row(("GetSlideLibList, " + what).constData(), [at](const QDir& dir) {
            ImageList head{};
            // The wide string is a temporary that lives until this call returns, which is long
            // enough for the pointer taken from it.
            GetSlideLibList(wide(at(dir)).c_str(), &head);
            DelEntryLibList(&head);
        });
        row(("KTLB_GetLibraryType, " + what).constData(),
            [at](const QDir& dir) { KTLB_GetLibraryType(CKtString(at(dir))); });
        row(("KTLB_GetSLD, " + what).constData(), [at](const QDir& dir) {
            C_SLD sld;
            CDoZuvoze::KTLB_GetSLD(sld, at(dir), QStringLiteral("DOOR"));
        });
        row(("KTLB_GetSLDFromSLB, " + what).constData(), [at](const QDir& dir) {
            C_SLD sld;
            CDoZuvoze::KTLB_GetSLDFromSLB(sld, at(dir), QStringLiteral("DOOR"));
        });
        row(("KTLB_GetSLDandStruct, " + what).constData(), [at](const QDir& dir) {
            SlideStruct slide{};
            CDoZuvoze::KTLB_GetSLDandStruct(&slide, at(dir), QStringLiteral("DOOR"));
            CDoZuvoze::DestroySlideData(&slide);
        });
        // The source is a sound slide and only the target is bad; the next row turns this round.
        // With one fault at a time, a noisy row points at the side that caused it.
        row(("createSlideLibrary into, " + what).constData(), [at](const QDir& dir) {
            CDoZuvoze::createSlideLibrary({dir.filePath("door.sld")}, at(dir), ignoreProgress);
        });
        row(("createSlideLibrary from, " + what).constData(), [at](const QDir& dir) {
            CDoZuvoze::createSlideLibrary({at(dir)}, dir.filePath("out.slb"), ignoreProgress);
        });
        row(("PrepareSlidesImageList, " + what).constData(), [at](const QDir& dir) {
            ImageList head{};
            int count = 0;
            PrepareSlidesImageList({at(dir)}, head, count, ignoreProgress);
            DelEntryLibList(&head);
        });
        row(("KTLB_AddImageLib to, " + what).constData(), [at](const QDir& dir) {
            CDoZuvoze::KTLB_AddImageLib(at(dir), QStringLiteral("NEW"), dir.filePath("door.sld"), 2);
        });
        // Here the library is the readable one and the picture's path is bad, the reverse of the
        // row before.
        row(("KTLB_AddImageLib from, " + what).constData(), [at](const QDir& dir) {
            CDoZuvoze::KTLB_AddImageLib(dir.filePath("pictures.lib"), QStringLiteral("NEW"), at(dir), 2);
        });
        row(("KTLB_DelImageLib, " + what).constData(),
            [at](const QDir& dir) { CDoZuvoze::KTLB_DelImageLib(at(dir), QStringLiteral("NEW")); });
        row(("KTLB_GetImageType, " + what).constData(),
            [at](const QDir& dir) { CDoZuvoze::KTLB_GetImageType(at(dir), QStringLiteral("DOOR")); });
        row(("KTLB_GetSlideStructFromILB, " + what).constData(), [at](const QDir& dir) {
            SlideStruct slide{};
            CDoZuvoze::KTLB_GetSlideStructFromILB(&slide, at(dir), QStringLiteral("DOOR"));
            CDoZuvoze::DestroySlideData(&slide);
        });
        row(("KTLB_DrawBMPFromILB, " + what).constData(), [at](const QDir& dir) {
            QPixmap pixmap;
            CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, at(dir), QStringLiteral("DOOR"));
        });
    }

    for (const NamedBytes& bitmap : damagedBitmaps()) {
        // A copy for the lambda to capture: the list looped over is a temporary and is gone by the
        // time the row runs.
        const QString name = QString::fromLatin1(bitmap.name);
        row(("KTLB_DrawBMPFromILB, damaged " + bitmap.name).constData(), [name](const QDir& dir) {
            QPixmap pixmap;
            CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, dir.filePath("pictures.lib"), name);
        });
    }

    // Starting a QPainter on a null pixmap makes Qt print a warning, so this shows whether the
    // drawing function lets that happen. Drawing is reached only if the slide opens.
    row("DrawSlideToQPixmap, null pixmap", [](const QDir& dir) {
        SlideStruct slide{};
        QPixmap pixmap;
        if (CDoZuvoze::OpenSlideFile(dir.filePath("door.sld"), &slide))
            CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 10, 10, &slide);
        CDoZuvoze::DestroySlideData(&slide);
    });
    row("DrawSlideToQPixmap, empty and reversed rectangles", [](const QDir& dir) {
        SlideStruct slide{};
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::white);
        if (CDoZuvoze::OpenSlideFile(dir.filePath("door.sld"), &slide)) {
            CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, 0, 0, &slide);
            CDoZuvoze::DrawSlideToQPixmap(pixmap, 8, 8, -100, -100, &slide);
        }
        CDoZuvoze::DestroySlideData(&slide);
    });
}

// Both ways of printing are checked after standard error has been put back, so a failure is
// reported in the usual place. The Qt messages come first, and the captured text holds only what
// went round the handler.
void QuietTest::nothingIsPrinted()
{
    QFETCH(LibraryCall, call);
    const QByteArray printed = standardErrorOf([&] { call(QDir(m_dir.path())); });
    QVERIFY2(g_messages.isEmpty(), qPrintable(g_messages.join(QLatin1Char('\n'))));
    QVERIFY2(printed.isEmpty(), printed.constData());
}

// The check that keeps damaged PNGs from the decoder lets whole pictures through,
// also one whose damage lies in a chunk the decoder may skip.
void QuietTest::wholePicturesStillDecode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 230));
    const QByteArray png = encoded(image, "PNG");
    // A tEXt chunk with a wrong CRC, put in just after IHDR (8 + 25 bytes).
    const QByteArray text = QByteArray::fromHex("00000004") + "tEXt" + QByteArray("a\0bc", 4) + QByteArray(4, '\x01');
    QTest::newRow("png") << png;
    // The 8-byte signature and the 25-byte IHDR chunk make 33, so the extra chunk goes in between
    // two whole chunks. Its type starts with a small letter, which marks it as one a decoder can
    // do without.
    QTest::newRow("png, damaged ancillary chunk") << png.left(33) + text + png.mid(33);
    QTest::newRow("jpeg") << encoded(image, "JPEG");
    QTest::newRow("bmp") << bmpFile(image);
}

// Each row writes whole.lib anew with a single entry. Only the size of the result is compared, not
// its colours, which JPEG need not keep exactly.
void QuietTest::wholePicturesStillDecode()
{
    QFETCH(QByteArray, bytes);
    const QString library = QDir(m_dir.path()).filePath("whole.lib");
    QVERIFY(writeFile(library, imageLibrary({{"pic", bytes, 0}})));
    QPixmap pixmap;
    QCOMPARE(CDoZuvoze::KTLB_DrawBMPFromILB(pixmap, library, QStringLiteral("pic")), 1);
    QCOMPARE(pixmap.size(), QSize(6, 4));
}

// QPixmap needs a GUI application object, which this macro creates when the test is built with Qt
// GUI.
QTEST_MAIN(QuietTest)
#include "tst_quiet.moc"
