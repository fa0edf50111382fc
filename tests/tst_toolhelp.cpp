// What the dozuvoze tool says about itself: the hidden queries (--commands,
// COMMAND --options and --arguments, list --names), the manual (docs/tool.md and
// the manual page made from it) against its help, and the bash completion.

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

// With all three build paths defined, the answer is toolMissing()'s; if even one macro is
// undefined, the fixed text is returned instead. The main macro on the last code line is handed
// this answer together with the test class.
QString missing()
{
#if defined(DOZUVOZE_MANPAGE_PATH) && defined(DOZUVOZE_COMPLETION_PATH) && defined(DOZUVOZE_TOOL_MANUAL_PATH)
    return testsupport::toolMissing();
#else
    return QStringLiteral("the dozuvoze tool and its manual page are not built");
#endif
}

} // namespace

// Qt Test runs initTestCase first, so the later functions can rely on the sample files in m_dir
// and on the command list in m_commands. The tests run the built tool as a separate process and
// compare what it prints. The completion test reaches the tool through a bash process instead. A
// _data function runs just before its test, after initTestCase, which is why completion_data may
// read m_commands.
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

    void manualCoversEveryCommandAndOption();

    void completion_data();
    void completion();

private:
    // Builds the name without checking that the file exists, so it serves both for creating files
    // and for naming "nothing.slb", which is never written.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Shared by all tests and removed with its contents when the test object is destroyed. The
    // completion rows expect exact file lists, so a further file whose name starts with "p", or a
    // second subdirectory, changes their replies.
    QTemporaryDir m_dir;
    // Kept in the order the tool printed it, because that order is compared with the help text and
    // with the completion's replies.
    QStringList m_commands;
};

// A failed check here makes Qt Test leave out the remaining test functions, so none of them runs
// on half-prepared files.
void ToolHelpTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const ProgramRun run = runTool({"--commands"});
    QCOMPARE(run.exitCode, 0);
    m_commands = lines(run.out);
    // Guards the loops over m_commands: with an empty list they would pass without checking
    // anything.
    QVERIFY(m_commands.contains("render"));

    // DOOR, WINDOW, WALL is not alphabetical, so a listing that sorted the names would differ from
    // one in library order. Two names start with W, which gives a prefix with more than one match.
    QVERIFY(writeFile(path("plans.slb"), slideLibrary({{"DOOR", SlideWriter(10, 10).end().bytes()},
                                                       {"WINDOW", SlideWriter(10, 10).end().bytes()},
                                                       {"WALL", SlideWriter(10, 10).end().bytes()}})));
    // The space in "front door" exercises the escaping of completed names, and the capital in
    // "Meta" exercises matching without regard to letter case. A bitmap, a slide and a metafile
    // are stored, so name listing meets all three kinds of entry.
    QVERIFY(writeFile(path("pictures.lib"), imageLibrary({entry("logo", bmpFile(QSize(2, 2), qRgb(0, 0, 255)), 0),
                                                          entry("front door", SlideWriter(10, 10).end().bytes(), 2),
                                                          entry("Meta", placeableMetafile(), 1)})));
    // The one subdirectory: completing a directory must offer this name and none of the files
    // beside it.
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
    // Takes the text after the heading up to the first blank line. Without the heading section()
    // returns nothing, so the comparison below fails because m_commands holds at least "render".
    const QString commandsSection = help.out.section(QStringLiteral("Commands:\n"), 1).section(QStringLiteral("\n\n"), 0, 0);
    for (const QString& line : lines(commandsSection))
        listedInHelp << line.trimmed().section(QLatin1Char(' '), 0, 0);
    QCOMPARE(m_commands, listedInHelp);

    for (const QString& command : m_commands) {
        const ProgramRun options = runTool({command, "--options"});
        QCOMPARE(options.exitCode, 0);
        QVERIFY2(lines(options.out).contains("--help"), qPrintable(command));
        for (const QString& option : lines(options.out)) {
            // "-o OUT" becomes the two arguments "-o" and "value", while "--host-view" stays
            // alone. The placeholder's own name is never passed on.
            QStringList asGiven = option.split(QLatin1Char(' '));
            if (asGiven.size() == 2)
                asGiven[1] = QStringLiteral("value");
            // The closing --help lets the command succeed without its arguments, and even with
            // "value" where a size or number belongs. What remains under test is whether the
            // parser knows the spelling.
            const ProgramRun accepted = runTool(QStringList{command} + asGiven + QStringList{"--help"});
            QVERIFY2(accepted.exitCode == 0, qPrintable(command + ' ' + option + ": " + accepted.err));
        }
        const ProgramRun arguments = runTool({command, "--arguments"});
        QCOMPARE(arguments.exitCode, 0);
        QVERIFY2(!lines(arguments.out).isEmpty(), qPrintable(command));
    }
}

// The lists are spelled out by hand, so a change to a command's options or arguments must be
// repeated here. Each spelling is an entry of its own, with its value's placeholder after a space.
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
    // "LIBRARY|SLIDE" is one argument, printed on one line, not two alternatives on separate
    // lines.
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

// Whole lists are compared, so a changed order fails as well as an added or lost entry. Exit codes
// are left to everyCommandAnswersItsQueries, which checks them for each listed command.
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
    // Names read before the damage still have to be printed: "logo" appears on standard output
    // although the run ends with exit code 1.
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

    // short.lib was just written again, since this function runs once per row; the rows that name
    // another library ignore it.
    const ProgramRun run = runTool({"list", "--names", path(library)});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(lines(run.out), names);
    // Success must leave standard error empty. Failure must give exactly one line that starts with
    // the program's name and the library's path, whatever names were printed before it.
    if (exitCode == 0) {
        QVERIFY(run.err.isEmpty());
    } else {
        QCOMPARE(lines(run.err).size(), 1);
        QVERIFY2(run.err.startsWith("dozuvoze: " + path(library) + ": "), qPrintable(run.err));
    }
}

namespace {

// What a help text lists: its usage lines, and the entries of its "Options:" and
// "Arguments:" sections, an option as each of its spellings with its value
// ("-o, --output <OUT>" gives "-o OUT" and "--output OUT").
struct HelpEntries
{
    QStringList usage;
    QStringList options;
    QStringList arguments;
};

// Reads the help line by line, with the current heading as its state. A blank line ends a section,
// so entries count only between their heading and the next blank line. The usage tests come before
// the heading test, so a usage line is never taken for a heading.
HelpEntries helpEntries(const QString& help)
{
    HelpEntries entries;
    QString section;
    for (const QString& line : help.split('\n')) {
        if (line.startsWith(QLatin1String("Usage: ")))
            entries.usage << line.mid(7);
        else if (line.startsWith(QLatin1String("       dozuvoze ")))
            entries.usage << line.trimmed();
        else if (line.endsWith(':') && !line.startsWith(' '))
            section = line;
        else if (line.isEmpty())
            section.clear();
        else if (line.startsWith(QLatin1String("  ")) && line.at(2) != ' ') {
            // The name ends at the first two spaces in a row, which drops the description. Lines
            // indented deeper than two spaces never get here, so wrapped descriptions are not
            // taken for entries.
            const QString name = line.mid(2).section(QStringLiteral("  "), 0, 0).trimmed();
            if (section == QLatin1String("Arguments:")) {
                entries.arguments << name;
            } else if (section == QLatin1String("Options:")) {
                // The last word is a value only if it starts with "<". For "--size <WxH>" the
                // value is "WxH"; for "-h, --help" the last word is "--help", so the value stays
                // empty.
                const QString value = name.section(' ', -1).startsWith('<') ? name.section(' ', -1).mid(1).chopped(1)
                                                                             : QString();
                const QString spellings = value.isEmpty() ? name : name.section(' ', 0, -2);
                // Every spelling gets the value appended, which is the form the --options query
                // prints and the manual writes.
                for (const QString& spelling : spellings.split(QStringLiteral(", ")))
                    entries.options << (value.isEmpty() ? spelling : spelling + ' ' + value);
            }
        }
    }
    return entries;
}

// From the line "<heading>\n" to the next heading of that level or above.
QString sectionOf(const QString& text, const QString& heading, const QStringList& ends)
{
    // The newline in the search keeps a heading from matching a longer one that begins alike: "###
    // add" does not match "### address".
    const int start = text.indexOf(heading + '\n');
    // An empty result means that the heading is absent; the caller checks for that.
    if (start < 0)
        return QString();
    int end = text.size();
    for (const QString& next : ends) {
        // Starts at the newline that ends the heading, so a next heading directly below it is
        // found too. The nearest of the end marks wins, and without one the section runs to the
        // end of the text.
        const int at = text.indexOf('\n' + next, start + heading.size());
        if (at >= 0)
            end = qMin(end, at);
    }
    // The heading is part of the result, but the newline before the next heading is not. A
    // whole-line search with a newline at its end therefore needs another line, such as a blank
    // one, after the line it looks for.
    return text.mid(start, end - start);
}

// The page writes a hyphen as a backslash and a hyphen, so help text must be converted before it
// can be found there. The parameter is a copy because replace() changes the string in place.
QString roff(QString text)
{
    return text.replace('-', QLatin1String("\\-"));
}

// How the manual page sets an option or argument: the option bold, values italic.
QString roffTerm(const QString& term)
{
    // "--size WxH" gives "\fB\-\-size\fR \fIWxH\fR", and the argument "SLIDE" gives "\fISLIDE\fR".
    // The leading hyphen decides between bold and italic for the first word.
    QStringList words = term.split(' ');
    QString first = words.takeFirst();
    QString set = (first.startsWith('-') ? "\\fB" : "\\fI") + roff(first) + "\\fR";
    for (const QString& word : words)
        set += " \\fI" + roff(word) + "\\fR";
    return set;
}

} // namespace

// docs/tool.md is the tool's manual and the manual page is made from it: every
// command the tool's help lists has its section in both, with the command's
// usage lines and every option and argument its help prints.
void ToolHelpTest::manualCoversEveryCommandAndOption()
{
#if defined(DOZUVOZE_MANPAGE_PATH) && defined(DOZUVOZE_TOOL_MANUAL_PATH)
    QFile pageFile(QStringLiteral(DOZUVOZE_MANPAGE_PATH));
    QVERIFY2(pageFile.open(QIODevice::ReadOnly), DOZUVOZE_MANPAGE_PATH);
    const QString page = QString::fromUtf8(pageFile.readAll());
    QFile manualFile(QStringLiteral(DOZUVOZE_TOOL_MANUAL_PATH));
    QVERIFY2(manualFile.open(QIODevice::ReadOnly), DOZUVOZE_TOOL_MANUAL_PATH);
    const QString manual = QString::fromUtf8(manualFile.readAll());
    QVERIFY(page.startsWith(".\\\""));
    // The multiline option lets ^ match after a line break; the page opens with a roff comment, so
    // .TH is not at the start of the text.
    QVERIFY(page.contains(QRegularExpression("^\\.TH DOZUVOZE 1 ", QRegularExpression::MultilineOption)));

    // The tool's own options, before the first section of either.
    const ProgramRun help = runTool({"--help"});
    QCOMPARE(help.exitCode, 0);
    const QString manualTop = manual.section(QStringLiteral("\n## "), 0, 0);
    const QString pageTop = page.section(QStringLiteral("\n.SH EXIT STATUS"), 0, 0);
    const HelpEntries top = helpEntries(help.out);
    // Shows that the help was really parsed; an empty option list would make the loop below check
    // nothing.
    QVERIFY(top.options.contains(QStringLiteral("--version")));
    for (const QString& option : top.options) {
        QVERIFY2(manualTop.contains('`' + option + '`'), qPrintable("docs/tool.md: " + option));
        QVERIFY2(pageTop.contains(roffTerm(option)), qPrintable("manual page: " + option));
    }
    // Also backs up pageTop: section() returns the whole page when its separator is missing.
    QVERIFY2(page.contains("\n.SH EXIT STATUS\n"), "manual page: EXIT STATUS");

    for (const QString& command : m_commands) {
        const QString manualSection = sectionOf(manual, "### " + command, {"## ", "### "});
        QVERIFY2(!manualSection.isEmpty(), qPrintable("docs/tool.md: ### " + command));
        const QString pageSection = sectionOf(page, ".SS " + command, {".SS ", ".SH "});
        QVERIFY2(!pageSection.isEmpty(), qPrintable("manual page: .SS " + command));
        const ProgramRun commandHelp = runTool({command, "--help"});
        QCOMPARE(commandHelp.exitCode, 0);
        const HelpEntries entries = helpEntries(commandHelp.out);
        // Empty lists would let the loops below pass unseen, for instance after a change in the
        // layout of the help text.
        QVERIFY2(!entries.usage.isEmpty() && !entries.arguments.isEmpty(), qPrintable(command));
        for (const QString& usage : entries.usage) {
            // In the manual a usage line is a code line of its own, indented by four spaces. The
            // page has it as a full line without indentation.
            QVERIFY2(manualSection.contains("\n    " + usage + '\n'), qPrintable("docs/tool.md: " + usage));
            QVERIFY2(pageSection.contains('\n' + roff(usage) + '\n'), qPrintable("manual page: " + usage));
        }
        // -h and --help are the tool's, stated once at the top.
        for (const QString& option : entries.options) {
            if (option == QLatin1String("-h") || option == QLatin1String("--help"))
                continue;
            QVERIFY2(manualSection.contains('`' + option + '`'), qPrintable("docs/tool.md: " + command + ' ' + option));
            QVERIFY2(pageSection.contains(roffTerm(option)), qPrintable("manual page: " + command + ' ' + option));
        }
        for (const QString& argument : entries.arguments) {
            QVERIFY2(manualSection.contains("- `" + argument + "`: "), qPrintable("docs/tool.md: " + command + ' ' + argument));
            // In roff the line after .TP is the term of a tagged paragraph, so this asks for the
            // argument as a described entry and not just somewhere in the text.
            QVERIFY2(pageSection.contains(".TP\n" + roffTerm(argument) + '\n'), qPrintable("manual page: " + command + ' ' + argument));
        }
    }
#else
    QSKIP("the manual page is not built");
#endif
}

void ToolHelpTest::completion_data()
{
    QTest::addColumn<QStringList>("words");   // after the program; the last is being completed
    QTest::addColumn<QStringList>("replies");
    // Follows the tool's own list, so a new command needs no change in this row.
    QStringList commands = m_commands;
    commands << "--help" << "--version";
    QTest::newRow("commands") << QStringList{""} << commands;
    QTest::newRow("command prefix") << QStringList{"ren"} << QStringList{"render", "rename"};
    QTest::newRow("options") << QStringList{"render", "--s"} << QStringList{"--size", "--search-path"};
    QTest::newRow("short options") << QStringList{"extract", "-"}
                                   << QStringList{"-h", "--help", "-o", "--output", "--search-path"};
    // No replies, yet completion() still demands that the function ends with status 0.
    QTest::newRow("unknown command") << QStringList{"paint", "--"} << QStringList{};
    // The replies keep the library's order, WINDOW before WALL, because completion() sorts only
    // for "list" and "add".
    QTest::newRow("entry names of a slide library")
        << QStringList{"render", "plans.slb", "W"} << QStringList{"WINDOW", "WALL"};
    // The completion has to know that -o and --size take a value; otherwise "out.png" or "10x10"
    // would be taken for the library.
    QTest::newRow("letter case ignored, options skipped")
        << QStringList{"render", "-o", "out.png", "--size", "10x10", "plans.slb", "wi"} << QStringList{"WINDOW"};
    // Bash breaks words at "=", so "--output=x" reaches the function as three words, and "x" must
    // not be counted as the library.
    QTest::newRow("value after =") << QStringList{"extract", "--output", "=", "x", "plans.slb", "d"}
                                   << QStringList{"DOOR"};
    QTest::newRow("entry names of an image library, escaped")
        << QStringList{"delete", "pictures.lib", ""} << QStringList{"logo", "front\\ door", "Meta"};
    // Bash passes the words as they were typed, quotes included, so the function has to strip them
    // before it can open the library.
    QTest::newRow("quoted library") << QStringList{"type", "'pictures.lib'", "m"} << QStringList{"Meta"};
    QTest::newRow("a new entry's name is not completed") << QStringList{"add", "pictures.lib", "l"} << QStringList{};
    // With --replace the name must already exist, so entries are offered, unlike in the row above.
    // They are expected in alphabetical order because completion() sorts the replies of "add".
    QTest::newRow("the entry that add --replace replaces")
        << QStringList{"add", "--replace", "plans.slb", "w"} << QStringList{"WALL", "WINDOW"};
    QTest::newRow("the entry that rename renames") << QStringList{"rename", "plans.slb", "d"} << QStringList{"DOOR"};
    QTest::newRow("rename's new name is not completed") << QStringList{"rename", "plans.slb", "DOOR", "d"}
                                                        << QStringList{};
    // File names come back unescaped, with the plain space in "plan one.sld", unlike the entry
    // names.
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
    // "bash" becomes $0 and the completion's path $1, which the script shifts away. COMP_WORDS
    // then holds the tool's path and the row's words. For {"render", "--s"} that is three words,
    // so COMP_CWORD is 2, the index of the last. The two --no options keep the user's own startup
    // files out of the result.
    const ProgramRun run = testsupport::runProgram(
        bash, QStringList{"--norc", "--noprofile", "-c", script, "bash", QStringLiteral(DOZUVOZE_COMPLETION_PATH), toolPath()} + words,
        m_dir.path());
    // The status is that of _dozuvoze itself, saved before the printing loop could replace it, or
    // 3 if the completion could not be sourced.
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
