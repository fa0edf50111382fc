// The shared MIME package as the desktop sees it: installed into a fresh prefix,
// compiled with update-mime-database, and asked through xdg-mime with
// XDG_DATA_HOME at the prefix, once with the generic backend (File::MimeInfo's
// mimetype) and once with GNOME's (gio) where it is installed. Slides and slide
// libraries, of both header formats, and image libraries are told by content
// whatever their names; an OGC style descriptor named .sld is not taken for a slide.

#include "Fixtures.h"
#include "PluginSupport.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;

namespace {

// Gives an empty string when the tests can run, else a message about the first program found
// missing. gio is left out on purpose: only the GNOME rows need it, and filetype skips those by
// itself.
QString requirementsMissing()
{
    const QString missing = testsupport::firstMissing({testsupport::programMissing(QStringLiteral("xdg-mime")),
                                                       testsupport::programMissing(QStringLiteral("update-mime-database"))});
    if (!missing.isEmpty())
        return missing;
    // Without it, xdg-mime's generic backend falls back to file(1), which knows
    // nothing of the shared MIME database.
    if (!testsupport::programMissing(QStringLiteral("mimetype")).isEmpty())
        return QStringLiteral("mimetype is not installed (Debian package libfile-mimeinfo-perl)");
    return QString();
}

} // namespace

// initTestCase builds the MIME database once, and each row of filetype then starts its own
// xdg-mime against it. A failure in initTestCase keeps Qt Test from running the rows, so they may
// rely on m_dataHome.
class PeerXdgMimeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void filetype_data();
    void filetype();

private:
    // Holds the installed prefix and, beside it, the files whose types are asked; the whole
    // directory goes when the test object does.
    QTemporaryDir m_work;
    // The share directory under the prefix, set by initTestCase and read by every query.
    QString m_dataHome;
};

void PeerXdgMimeTest::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString prefix = m_work.filePath(QStringLiteral("prefix"));
    // An empty answer means success; otherwise it is the text shown as the reason of the failure.
    const QString installed = testsupport::installBuildTree(prefix);
    QVERIFY2(installed.isEmpty(), qPrintable(installed));
    m_dataHome = prefix + QStringLiteral("/share");
    QVERIFY(QFileInfo::exists(m_dataHome + QStringLiteral("/mime/packages/dozuvoze.xml")));

    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in the environment of this one process only, so the tool finds the prefix among its data
    // directories while the test's own environment stays as it was.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), m_dataHome);
    update.setProcessEnvironment(environment);
    update.start(QStringLiteral("update-mime-database"), {m_dataHome + QStringLiteral("/mime")});
    // False both when the program could not be started and when two minutes have passed.
    QVERIFY(update.waitForFinished(120000));
    // Read before the exit code is checked, because the same text explains either failure. A good
    // exit code is not enough: a single warning about the package also fails the setup.
    const QByteArray complaints = update.readAllStandardError();
    QVERIFY2(update.exitStatus() == QProcess::NormalExit && update.exitCode() == 0, complaints.constData());
    QVERIFY2(complaints.isEmpty(), complaints.constData());
}

void PeerXdgMimeTest::filetype_data()
{
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP: empty for the generic backend
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    for (const QString& desktop : {QString(), QStringLiteral("GNOME")}) {
        for (const testsupport::MimeSample& file : testsupport::mimeSamples()) {
            // gio goes by a single glob that matches
            if (file.byContentAgainstAGlob && !desktop.isEmpty())
                continue;
            QTest::addRow("%s: %s", desktop.isEmpty() ? "generic" : qPrintable(desktop), qPrintable(file.name))
                << desktop << file.name << file.bytes << file.type;
        }
    }
}

// Writes the row's bytes under the row's name and compares xdg-mime's answer with the expected
// type. The name counts as much as the content, since the extension can speak for another type.
void PeerXdgMimeTest::filetype()
{
    QFETCH(QString, desktop);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);
    // Skips this row alone; the generic rows do not need gio.
    if (desktop == QLatin1String("GNOME") && QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        QSKIP("gio is not installed (Debian package libglib2.0-bin)");
    const QString path = m_work.filePath(name);
    // A GNOME row writes over the file its generic twin left, with the same bytes.
    QVERIFY(writeFile(path, bytes));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // xdg-mime chooses its backend from such variables, so those of the session running the test
    // must not leak in. The removal has to come before the insertion below, because
    // XDG_CURRENT_DESKTOP is itself in this list.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION", "XDG_SESSION_DESKTOP"})
        environment.remove(QString::fromLatin1(variable));
    if (!desktop.isEmpty())
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
    // The prefix takes the place of the user's own data directory, and the next line fixes the
    // system directories, so settings of the caller cannot bring in other MIME packages.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    QProcess query;
    query.setProcessEnvironment(environment);
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), path});
    QVERIFY(query.waitForFinished(60000));
    QVERIFY2(query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0, query.readAllStandardError().constData());
    // Keeps what stands before the first semicolon, so "image/vnd.sld; charset=binary" and a line
    // break would come out as "image/vnd.sld". An answer without a semicolon is kept whole.
    const QString answer = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
    QCOMPARE(answer, type);
}

DOZUVOZE_TEST_MAIN_REQUIRING(PeerXdgMimeTest, requirementsMissing())

#include "tst_peer_xdgmime.moc"
