// The shared MIME package as the desktop sees it: installed into a fresh prefix,
// compiled with update-mime-database, and asked through xdg-mime with
// XDG_DATA_HOME at the prefix, once with the generic backend (File::MimeInfo's
// mimetype) and once with GNOME's (gio) where it is installed. Slides and slide
// libraries are told by content whatever their names; an OGC style descriptor
// named .sld is not taken for a slide.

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

// The same small drawing in either byte order, so that telling a slide by its content is tried on
// both forms of the header.
QByteArray slide(bool bigEndian = false)
{
    return SlideWriter(99, 49, bigEndian).colour(2).vector(0, 0, 99, 49).end().bytes();
}

// With an empty prefix the root element is StyledLayerDescriptor and its namespace is declared by
// plain xmlns; with "sld" they become sld:StyledLayerDescriptor and xmlns:sld. The element name
// appears in both the opening and the closing tag, so the two have to be built from the same
// value.
QByteArray ogcStyle(const QByteArray& prefix)
{
    const QByteArray element = prefix.isEmpty() ? QByteArray("StyledLayerDescriptor") : prefix + ":StyledLayerDescriptor";
    const QByteArray xmlns = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + prefix;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + element + " version=\"1.0.0\" " + xmlns
        + "=\"http://www.opengis.net/sld\">\n  <NamedLayer><Name>roads</Name></NamedLayer>\n</" + element + ">\n";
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

// Crosses eleven files with two desktops. The two generic-only files are left out for GNOME, which
// makes 11 + 9 = 20 rows.
void PeerXdgMimeTest::filetype_data()
{
    QTest::addColumn<QString>("desktop"); // XDG_CURRENT_DESKTOP: empty for the generic backend
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    // One slide of each byte order, so the library's content is not all of one kind.
    const QList<NamedBytes> slides = {{"DOOR", slide()}, {"DOOR-BE", slide(true)}};
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* type;
        bool genericOnly; // content against another type's glob: gio goes by a single glob
    } files[] = {
        {"door.sld", slide(), "image/vnd.sld", false},
        {"door.dat", slide(), "image/vnd.sld", false},
        {"door-be.dat", slide(true), "image/vnd.sld", false},
        {"door", slide(), "image/vnd.sld", false},
        {"plans.slb", slideLibrary(slides), "application/x-slide-library", false},
        {"PLANS.SLB", slideLibrary(slides), "application/x-slide-library", false},
        {"plans.bin", slideLibrary(slides), "application/x-slide-library", false},
        {"door.txt", slide(), "image/vnd.sld", true},
        {"plans.png", slideLibrary(slides), "application/x-slide-library", true},
        {"roads.sld", ogcStyle(""), "application/vnd.ogc.sld+xml", false},
        {"roads-prefixed.sld", ogcStyle("sld"), "application/vnd.ogc.sld+xml", false},
    };
    for (const QString& desktop : {QString(), QStringLiteral("GNOME")}) {
        for (const auto& file : files) {
            if (file.genericOnly && !desktop.isEmpty())
                continue;
            // Tags read like "generic: door.sld" and "GNOME: door.sld", so a file used twice still
            // has two distinct rows.
            QTest::addRow("%s: %s", desktop.isEmpty() ? "generic" : qPrintable(desktop), file.name)
                << desktop << QString::fromLatin1(file.name) << file.bytes << QString::fromLatin1(file.type);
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
