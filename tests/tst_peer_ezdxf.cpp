// ezdxf reads the DXF of every real slide and of the fixtures, its audit finds no
// error, and the lines, fills and wipeouts it finds, drawn at slide scale in their
// order by tests/dxf_draw.py, have the shapes of the drawing of the same slide at
// its own size: the tool's PNG, and where colour 0 erases, the library's drawing
// with that rule. One Python process checks them all. Without ezdxf (Debian
// python3-ezdxf, with python3-pil) or the real data CTest reports this test as
// skipped.

#include "DoZuvoze.h"
#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"
#include "VectorChecks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using testwriters::SlideOnBytes;

namespace {

const QString kTool = toolPath();

const QString kChecker = QStringLiteral(DOZUVOZE_SOURCE_DIR "/tests/dxf_draw.py");

QString python()
{
    static const QString found = pythonWith({QStringLiteral("ezdxf"), QStringLiteral("PIL")});
    return found;
}

QString missing()
{
    return firstMissing({toolMissing(), realDataMissing(),
                         python().isEmpty() ? QStringLiteral("no python3 on PATH has ezdxf and PIL (Debian "
                                                             "python3-ezdxf, python3-pil)")
                                            : QString()});
}

// The drawing of the slide at its own size with colour 0 erasing (on white).
dz::SlideDrawOptions erasingAtOwnSize(const SlideStruct& slide)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(slide);
    dz::SlideDrawOptions options = dz::SlideDrawOptions::host(QRect(0, 0, header.highX + 1, header.highY + 1));
    options.sampleBackground = false;
    options.colourZero = dz::ColourZero::Background;
    options.fillTarget = true;
    return options;
}

// Writes NAME.dxf and NAME.png by the library, with colour 0 erasing.
QString writeErasing(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    SlideOnBytes slide(bytes);
    const dz::SlideDrawOptions options = erasingAtOwnSize(slide.record);
    QImage drawn(options.target.size(), QImage::Format_RGB32);
    if (dz::drawSlide(slide.record, drawn, options) != dz::SlideDrawCode::Drawn)
        return QStringLiteral("%1 does not draw").arg(name);
    if (!drawn.save(dir.filePath(name + QStringLiteral(".png"))))
        return QStringLiteral("%1.png is not written").arg(name);
    QFile dxf(dir.filePath(name + QStringLiteral(".dxf")));
    if (!dxf.open(QIODevice::WriteOnly)
        || dz::writeSlideDxf(slide.record, options, dxf) != dz::VectorWriteCode::Written)
        return QStringLiteral("%1.dxf is not written").arg(name);
    return QString();
}

} // namespace

class EzdxfTest : public QObject
{
    Q_OBJECT
private slots:
    void drawingsAgreeInShape();
};

void EzdxfTest::drawingsAgreeInShape()
{
    QTemporaryDir work;
    QVERIFY(work.isValid());
    const QDir dir(work.path());
    QStringList failures;
    QStringList names;
    for (const RealSlide& slide : realSlides()) {
        const QString png = dir.filePath(slide.name + QStringLiteral(".png"));
        const QString dxf = dir.filePath(slide.name + QStringLiteral(".dxf"));
        QString problem = renderQuietly(kTool, slide.source, png);
        if (problem.isEmpty())
            problem = renderQuietly(kTool, slide.source, dxf);
        if (problem.isEmpty())
            problem = writeErasing(dir, slide.name + QStringLiteral("-erasing"), slide.bytes);
        if (!problem.isEmpty())
            failures << slide.name + QStringLiteral(": ") + problem;
        names << slide.name << slide.name + QStringLiteral("-erasing");
    }
    for (const auto& fixture : {qMakePair(QStringLiteral("showcase"), showcaseSlide()),
                                qMakePair(QStringLiteral("axis"), axisAlignedSlide())}) {
        const QString problem = writeErasing(dir, fixture.first, fixture.second);
        if (!problem.isEmpty())
            failures << problem;
        names << fixture.first;
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));

    const QString drawings = dir.filePath(QStringLiteral("ezdxf"));
    QVERIFY(dir.mkpath(drawings));
    QStringList arguments{kChecker, drawings};
    for (const QString& name : names)
        arguments << dir.filePath(name + QStringLiteral(".dxf"));
    const ProgramRun check = runProgram(python(), arguments);
    QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
    for (const QString& name : names) {
        const QString drawn = dir.filePath(name + QStringLiteral(".png"));
        const QString found = QDir(drawings).filePath(name + QStringLiteral(".png"));
        const QString problem = shapeDisagreement(QImage(drawn), QImage(found), qRgb(255, 255, 255));
        if (!problem.isEmpty())
            failures << name + QStringLiteral(": ") + problem;
    }
    if (!failures.isEmpty())
        work.setAutoRemove(false);
    QVERIFY2(failures.isEmpty(), qPrintable(work.path() + QLatin1Char('\n') + failures.join(QLatin1Char('\n'))));
}

DOZUVOZE_TEST_MAIN_REQUIRING(EzdxfTest, missing())
#include "tst_peer_ezdxf.moc"
