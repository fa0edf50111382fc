// What the dozuvoze tool says about itself: the hidden queries (--commands,
// COMMAND --options and --arguments, list --names), and the manual page and the
// bash completion made from them.

#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::lines;
using testsupport::runTool;
using testsupport::toolPath;

namespace {

QString missing()
{
#if defined(DOZUVOZE_MANPAGE_PATH) && defined(DOZUVOZE_COMPLETION_PATH)
    return testsupport::toolMissing();
#else
    return QStringLiteral("the dozuvoze tool and its manual page are not built");
#endif
}

} // namespace

class ToolHelpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void everyCommandAnswersItsQueries();
    void queriesOfOneCommand_data();
    void queriesOfOneCommand();
    void listNames_data();
    void listNames();

    void manPageCoversEveryCommandAndOption();

    void completion_data();
    void completion();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QStringList m_commands;
};

void ToolHelpTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const ProgramRun run = runTool({"--commands"});
    QCOMPARE(run.exitCode, 0);
    m_commands = lines(run.out);
    QVERIFY(m_commands.contains("render"));

    QVERIFY(writeFile(path("plans.slb"), slideLibrary({{"DOOR", SlideWriter(10, 10).end().bytes()},
                                                       {"WINDOW", SlideWriter(10, 10).end().bytes()},
                                                       {"WALL", SlideWriter(10, 10).end().bytes()}})));
    QVERIFY(writeFile(path("pictures.lib"), imageLibrary({entry("logo", bmpFile(QSize(2, 2), qRgb(0, 0, 255)), 0),
                                                          entry("front door", SlideWriter(10, 10).end().bytes(), 2),
                                                          entry("Meta", placeableMetafile(), 1)})));
    QVERIFY(QDir(m_dir.path()).mkdir("symbols"));
    QVERIFY(writeFile(path("plan one.sld"), SlideWriter(10, 10).end().bytes()));
}

// The hidden lists agree with what the help shows, and every option spelling they
// give is one the command's parser takes.
void ToolHelpTest::everyCommandAnswersItsQueries()
{
    const ProgramRun help = runTool({"--help"});
    QCOMPARE(help.exitCode, 0);
    QStringList listedInHelp;
    const QString commandsSection = help.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString& line : lines(commandsSection))
        listedInHelp << line.trimmed().section(QLatin1Char(' '), 0, 0);
    QCOMPARE(m_commands, listedInHelp);

    for (const QString& command : m_commands) {
        const ProgramRun options = runTool({command, "--options"});
        QCOMPARE(options.exitCode, 0);
        QVERIFY2(lines(options.out).contains("--help"), qPrintable(command));
        for (const QString& option : lines(options.out)) {
            QStringList asGiven = option.split(QLatin1Char(' '));
            if (asGiven.size() == 2)
                asGiven[1] = QStringLiteral("value");
            const ProgramRun accepted = runTool(QStringList{command} + asGiven + QStringList{"--help"});
            QVERIFY2(accepted.exitCode == 0, qPrintable(command + ' ' + option + ": " + accepted.err));
        }
        const ProgramRun arguments = runTool({command, "--arguments"});
        QCOMPARE(arguments.exitCode, 0);
        QVERIFY2(!lines(arguments.out).isEmpty(), qPrintable(command));
    }
}

void ToolHelpTest::queriesOfOneCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("render") << "render"
                            << QStringList{"-h", "--help", "-o OUT", "--output OUT", "--format FORMAT", "--size WxH",
                                           "--background COLOUR", "--host-view", "--aspect ASPECT", "--png-level LEVEL",
                                           "--search-path DIR"}
                            << QStringList{"SLIDE", "NAME"};
    QTest::newRow("add") << "add" << QStringList{"-h", "--help", "--type TYPE", "--create", "--replace"}
                         << QStringList{"LIBRARY", "NAME", "FILE"};
    QTest::newRow("rename") << "rename" << QStringList{"-h", "--help"} << QStringList{"LIBRARY", "OLD", "NEW"};
    QTest::newRow("list") << "list" << QStringList{"-h", "--help", "--names", "--search-path DIR"} << QStringList{"LIBRARY"};
    QTest::newRow("sheet") << "sheet"
                           << QStringList{"-h", "--help", "-o OUT", "--output OUT", "--format FORMAT", "--columns N",
                                          "--cell WxH", "--background COLOUR", "--host-view", "--aspect ASPECT", "--png-level LEVEL",
                                          "--search-path DIR"}
                           << QStringList{"LIBRARY|SLIDE"};
    QTest::newRow("export") << "export"
                            << QStringList{"-h", "--help", "-o DIR", "--output DIR", "--format FORMAT", "--size WxH",
                                           "--background COLOUR", "--host-view", "--aspect ASPECT", "--png-level LEVEL", "--jobs N",
                                           "--search-path DIR"}
                            << QStringList{"LIBRARY|SLIDE"};
}

void ToolHelpTest::queriesOfOneCommand()
{
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QFETCH(QStringList, arguments);
    QCOMPARE(lines(runTool({command, "--options"}).out), options);
    QCOMPARE(lines(runTool({command, "--arguments"}).out), arguments);
}

void ToolHelpTest::listNames_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("slide library") << "plans.slb" << QStringList{"DOOR", "WINDOW", "WALL"} << 0;
    QTest::newRow("image library") << "pictures.lib" << QStringList{"logo", "front door", "Meta"} << 0;
    QTest::newRow("image library cut short") << "short.lib" << QStringList{"logo"} << 1;
    QTest::newRow("slide file") << "plan one.sld" << QStringList{} << 1;
    QTest::newRow("no such file") << "nothing.slb" << QStringList{} << 1;
}

void ToolHelpTest::listNames()
{
    QFETCH(QString, library);
    QFETCH(QStringList, names);
    QFETCH(int, exitCode);
    // The directory claims two entries but holds one.
    QVERIFY(writeFile(path("short.lib"), imageLibrary({entry("logo", "x", 0)}, 2)));

    const ProgramRun run = runTool({"list", "--names", path(library)});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(lines(run.out), names);
    if (exitCode == 0) {
        QVERIFY(run.err.isEmpty());
    } else {
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY2(run.err.startsWith("dozuvoze: " + path(library) + ": "), qPrintable(run.err));
    }
}

// Every command has its section, and every option and argument the tool names
// appears in it.
void ToolHelpTest::manPageCoversEveryCommandAndOption()
{
#ifdef DOZUVOZE_MANPAGE_PATH
    QFile file(QStringLiteral(DOZUVOZE_MANPAGE_PATH));
    QVERIFY2(file.open(QIODevice::ReadOnly), DOZUVOZE_MANPAGE_PATH);
    const QString page = QString::fromUtf8(file.readAll());
    QVERIFY(page.startsWith(".\\\""));
    QVERIFY(page.contains(QRegularExpression("^\\.TH DOZUVOZE 1 ", QRegularExpression::MultilineOption)));
    for (const QString& command : m_commands) {
        const int start = page.indexOf(".SS " + command + '\n');
        QVERIFY2(start >= 0, qPrintable(command));
        const int end = page.indexOf(QLatin1String("\n.SS "), start + 1);
        const QString section = page.mid(start, end < 0 ? -1 : end - start);
        QVERIFY2(page.contains("\\fBdozuvoze\\fR " + command + ' '), qPrintable(command));
        for (const QString& option : lines(runTool({command, "--options"}).out)) {
            const QString spelling = "\\fB" + QString(option.section(' ', 0, 0)).replace("-", "\\-") + "\\fR";
            QVERIFY2(section.contains(spelling), qPrintable(command + ": " + spelling));
            const QString value = " \\fI" + option.section(' ', 1) + "\\fR\n";
            if (option.contains(' '))
                QVERIFY2(section.contains(value), qPrintable(command + ": " + value));
        }
        for (const QString& argument : lines(runTool({command, "--arguments"}).out))
            QVERIFY2(section.contains(".TP\n\\fI" + argument + "\\fR\n"), qPrintable(command + ": " + argument));
    }
#endif
}

void ToolHelpTest::completion_data()
{
    QTest::addColumn<QStringList>("words");   // after the program; the last is being completed
    QTest::addColumn<QStringList>("replies");
    QStringList commands = m_commands;
    commands << "--help" << "--version";
    QTest::newRow("commands") << QStringList{""} << commands;
    QTest::newRow("command prefix") << QStringList{"ren"} << QStringList{"render", "rename"};
    QTest::newRow("options") << QStringList{"render", "--s"} << QStringList{"--size", "--search-path"};
    QTest::newRow("short options") << QStringList{"extract", "-"}
                                   << QStringList{"-h", "--help", "-o", "--output", "--search-path"};
    QTest::newRow("unknown command") << QStringList{"paint", "--"} << QStringList{};
    QTest::newRow("entry names of a slide library")
        << QStringList{"render", "plans.slb", "W"} << QStringList{"WINDOW", "WALL"};
    QTest::newRow("letter case ignored, options skipped")
        << QStringList{"render", "-o", "out.png", "--size", "10x10", "plans.slb", "wi"} << QStringList{"WINDOW"};
    QTest::newRow("value after =") << QStringList{"extract", "--output", "=", "x", "plans.slb", "d"}
                                   << QStringList{"DOOR"};
    QTest::newRow("entry names of an image library, escaped")
        << QStringList{"delete", "pictures.lib", ""} << QStringList{"logo", "front\\ door", "Meta"};
    QTest::newRow("quoted library") << QStringList{"type", "'pictures.lib'", "m"} << QStringList{"Meta"};
    QTest::newRow("a new entry's name is not completed") << QStringList{"add", "pictures.lib", "l"} << QStringList{};
    QTest::newRow("the entry that add --replace replaces")
        << QStringList{"add", "--replace", "plans.slb", "w"} << QStringList{"WALL", "WINDOW"};
    QTest::newRow("the entry that rename renames") << QStringList{"rename", "plans.slb", "d"} << QStringList{"DOOR"};
    QTest::newRow("rename's new name is not completed") << QStringList{"rename", "plans.slb", "DOOR", "d"}
                                                        << QStringList{};
    QTest::newRow("files for a library") << QStringList{"list", "p"}
                                         << QStringList{"pictures.lib", "plan one.sld", "plans.slb"};
    QTest::newRow("files after the entry") << QStringList{"add", "pictures.lib", "door", "pl"}
                                           << QStringList{"plan one.sld", "plans.slb"};
    QTest::newRow("directories for a directory") << QStringList{"render", "--search-path", ""}
                                                 << QStringList{"symbols"};
    QTest::newRow("entry types") << QStringList{"add", "x.lib", "n", "f", "--type", ""}
                                 << QStringList{"bitmap", "metafile", "slide"};
    QTest::newRow("nothing for a size") << QStringList{"render", "--size", ""} << QStringList{};
}

void ToolHelpTest::completion()
{
#ifdef DOZUVOZE_COMPLETION_PATH
    QFETCH(QStringList, words);
    QFETCH(QStringList, replies);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("bash is not installed");
    // The completion function as bash calls it: COMP_WORDS and COMP_CWORD set,
    // COMPREPLY read back, one reply per line.
    const QString script = QStringLiteral(
        "source \"$1\" || exit 3; shift; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
        "_dozuvoze; s=$?; for r in \"${COMPREPLY[@]}\"; do printf '%s\\n' \"$r\"; done; exit $s");
    const ProgramRun run = testsupport::runProgram(
        bash, QStringList{"--norc", "--noprofile", "-c", script, "bash", QStringLiteral(DOZUVOZE_COMPLETION_PATH), toolPath()} + words,
        m_dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QStringList got = lines(run.out);
    // File completion comes in directory order.
    if (words.first() == "list" || words.first() == "add")
        got.sort();
    QCOMPARE(got, replies);
#endif
}

DOZUVOZE_TEST_MAIN_REQUIRING(ToolHelpTest, missing())
#include "tst_toolhelp.moc"
