// The tool in another language: under a German locale every sample line is German
// from end to end, the hidden queries for completion stay as they are, and every
// text of the library and the tool has its German translation and, where it has
// plural forms, its English ones.

#include "ProgramRun.h"
#include "TestRequirements.h"
#include "TestWriters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace testwriters;
using testsupport::ProgramRun;
using testsupport::localeEnvironment;

namespace {

#ifdef DOZUVOZE_LUPDATE_PATH
// Null when the build knows no lupdate. The tests that extract texts from the sources then skip,
// while those that only run the tool go on.
const char* const kLupdatePath = DOZUVOZE_LUPDATE_PATH;
#else
const char* const kLupdatePath = nullptr;
#endif

// Each message of a .ts file, by context and source: its translations (one, or
// one per plural form), none when it is unfinished or empty.
struct Catalogue
{
    // Keyed by key(). An empty list means the message is there but not usable; value() gives the
    // same for a missing key, so only contains() tells the two apart.
    QHash<QString, QStringList> translations;
    // Stays false when the file cannot be opened or is not well-formed, so that an empty or
    // partial table is not taken for a full one.
    bool read = false;
};

QString key(const QString& context, const QString& source)
{
    // The unit separator keeps the two parts apart: context "A" and source "B: C" give one string
    // that can be cut again at the first separator, whatever colons or spaces the text holds.
    return context + QLatin1Char('\x1f') + source;
}

Catalogue readCatalogue(const QString& path)
{
    Catalogue catalogue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return catalogue;
    QXmlStreamReader xml(&file);
    // These carry state from one XML token to the next. The context's name comes before its
    // messages in a .ts file and holds for all of them until the next name.
    QString context;
    QString source;
    QStringList forms;
    bool numerus = false;
    bool unfinished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (xml.name() == QLatin1String("message")) {
                // Forms are gathered per message and must not run over into the next. The
                // unfinished flag needs no reset here: each translation element sets it, and a
                // message without one has no forms and is incomplete anyway.
                forms.clear();
                numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
                // A plural message has numerusform children inside its translation.
                // readElementText would raise an error at the first child, so the children are
                // left to the loop, which collects them one at a time.
                if (!numerus)
                    forms << xml.readElementText();
            } else if (xml.name() == QLatin1String("numerusform")) {
                forms << xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // One empty form spoils the whole message: "1 Dia" with an empty second form is stored
            // as an empty list, just like an unfinished translation.
            const bool complete = !unfinished && !forms.isEmpty()
                && std::none_of(forms.begin(), forms.end(), [](const QString& f) { return f.isEmpty(); });
            catalogue.translations.insert(key(context, source), complete ? forms : QStringList());
        }
    }
    // An XML error also ends the loop, since atEnd() is then true, so only this check tells a
    // damaged file from one read to its end.
    catalogue.read = !xml.hasError();
    return catalogue;
}

// The folders whose texts the tool's translation holds.
const QStringList kTranslatedFolders = {QStringLiteral(DOZUVOZE_SOURCE_DIR "/src"),
                                        QStringLiteral(DOZUVOZE_SOURCE_DIR "/tools")};

// What lupdate finds in sources (folders or files), written to ts and read back.
bool extract(const QStringList& sources, const QString& ts, Catalogue* found)
{
    QProcess lupdate;
    // Source locations are left out, as nothing here reads them. The messages in a newly written
    // file have no translations yet, so callers use the keys of the result and not its lists.
    lupdate.start(QString::fromLocal8Bit(kLupdatePath),
                  sources + QStringList{"-ts", ts, "-no-obsolete", "-locations", "none", "-silent"});
    // waitForFinished is false both when the program did not start and when two minutes have
    // passed. In these cases, and on a failing exit code, found is left as it was.
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        return false;
    *found = readCatalogue(ts);
    return found->read;
}

} // namespace

class ToolTranslationTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void germanLines_data();
    void germanLines();
    void englishPluralForms_data();
    void englishPluralForms();
    void hiddenQueriesDoNotChange();
    void everyTextIsTranslated();
    void contextsNeedNoHeaders();

private:
    ProgramRun run(const QStringList& arguments, const QString& language)
    {
        QStringList resolved;
        for (const QString& argument : arguments)
            resolved << QString(argument).replace(QLatin1Char('@'), m_dir.path() + QLatin1Char('/'));
        // The tool runs in the test folder, so the rows can name inputs as plain "one.slb", and
        // the messages they expect show that name without a path.
        return testsupport::runTool(resolved, localeEnvironment(language), m_dir.path());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // One folder serves the whole class, with inputs made once in initTestCase. The rows share
    // these files, so a row that changed one would affect those after it.
    QTemporaryDir m_dir;
};

// Qt Test runs this once, before the other tests. The libraries hold none, one and two entries so
// that each plural form of the counts comes up.
void ToolTranslationTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QByteArray slide = SlideWriter(99, 99).vector(0, 0, 99, 99).end().bytes();
    QVERIFY(writeFile(path("door.sld"), slide));
    QVERIFY(writeFile(path("window.sld"), slide));
    QVERIFY(writeFile(path("one.slb"), slideLibrary({{"DOOR", slide}})));
    QVERIFY(writeFile(path("two.slb"), slideLibrary({{"DOOR", slide}, {"WINDOW", slide}})));
    QVERIFY(writeFile(path("pictures.lib"), imageLibrary({{"META", placeableMetafile(), 1}, {"PLAN", slide, 2}})));
    QVERIFY(writeFile(path("emptied.lib"), imageLibrary({})));
    // The name is 32 letters long, one more than the 31 bytes the tool's message allows for a
    // slide name.
    QVERIFY(writeFile(path(QString(32, 'N') + ".sld"), slide));
}

// Whole lines, as a German reader sees them: what the library says, what the tool
// says around it, and the system's own texts would all be German.
void ToolTranslationTest::germanLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line"); // "@" stands for the working directory
    // The line must match in full, spaces included, so a change to the padding of a column or to
    // the punctuation of a translation shows up here.
    QTest::newRow("list, one slide") << QStringList{"list", "one.slb"} << "Diabibliothek, 1 Dia";
    QTest::newRow("list, two slides") << QStringList{"list", "two.slb"} << "Diabibliothek, 2 Dias";
    QTest::newRow("list, columns") << QStringList{"list", "two.slb"} << "NAME   POSITION LÄNGE";
    QTest::newRow("list, emptied") << QStringList{"list", "emptied.lib"} << "Bildbibliothek, 0 Einträge";
    // This command fills three rows because each checks another line of the same output, from the
    // start message to the summary.
    QTest::newRow("create, the library's steps") << QStringList{"create", "new.slb", "door.sld", "window.sld"}
                                                 << "Erstellung der Diabibliothek gestartet...";
    QTest::newRow("create, the library's input") << QStringList{"create", "new.slb", "door.sld", "window.sld"}
                                                 << "Datei window.sld wird verarbeitet";
    // The size comes from the two slides that initTestCase writes, so another vector there changes
    // the number expected here.
    QTest::newRow("create, the tool's summary") << QStringList{"create", "new.slb", "door.sld", "window.sld"}
                                                << "new.slb: 2 Dias, 222 Bytes";
    QTest::newRow("create, a library as input")
        << QStringList{"create", "new.slb", "one.slb"}
        << "dozuvoze: one.slb: ist eine Diabibliothek, kein Dia; eine Diabibliothek enthält Diadateien";
    // The 32 letters appear three times: in the argument, as the file named at the front of the
    // message, and as the slide name made from it without the suffix.
    QTest::newRow("create, a name too long")
        << QStringList{"create", "new.slb", QString(32, 'N') + ".sld"}
        << "dozuvoze: " + QString(32, 'N') + ".sld: ergibt den Dianamen " + QString(32, 'N')
               + " von 32 Bytes; ein Dianame hat höchstens 31 Bytes";
    QTest::newRow("create, a missing input") << QStringList{"create", "new.slb", "nowhere.sld"}
                                             << "dozuvoze: nowhere.sld: keine solche Datei";
    QTest::newRow("info") << QStringList{"info", "door.sld"} << "Bytereihenfolge:            Little-Endian";
    QTest::newRow("info of a metafile entry")
        << QStringList{"info", "pictures.lib", "META"} << "dozuvoze: pictures.lib: der Eintrag META ist eine Metadatei, kein Dia";
    QTest::newRow("delete from an emptied library")
        << QStringList{"delete", "emptied.lib", "X"} << "dozuvoze: emptied.lib: hat keine Einträge";
    // The text is split over two literals for its length only; the tool must print it as one line.
    QTest::newRow("not found on the search path")
        << QStringList{"type", "symbols", "DOOR"}
        << "dozuvoze: symbols: keine solche Datei, und weder symbols.slb noch symbols.SLB liegt daneben oder auf "
           "dem Suchpfad";
    QTest::newRow("unknown option") << QStringList{"list", "--frob", "one.slb"}
                                    << "dozuvoze: list: unbekannte Option frob (siehe dozuvoze list --help)";
    QTest::newRow("option without its value") << QStringList{"list", "one.slb", "--search-path"}
                                              << "dozuvoze: list: --search-path braucht einen Wert (siehe dozuvoze list --help)";
    QTest::newRow("help, usage") << QStringList{"type", "--help"} << "Aufruf: dozuvoze type LIBRARY NAME";
    QTest::newRow("help, options") << QStringList{"type", "--help"} << "Optionen:";
    QTest::newRow("help, arguments") << QStringList{"type", "--help"} << "Argumente:";
    QTest::newRow("tool help") << QStringList{"--help"} << "  list      die Einträge einer Diabibliothek oder Bildbibliothek auflisten";
}

void ToolTranslationTest::germanLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    // The create rows all write to new.slb, so what an earlier row left is removed first. Where
    // there is no such file the call just returns false, which does not matter.
    QFile::remove(path("new.slb"));
    const ProgramRun result = run(arguments, QStringLiteral("de"));
    // Some rows expect a line of normal output and others an error message, so both streams are
    // searched together. The list is asked for an equal element, so a line that merely contains
    // the text does not count.
    const QStringList lines = (result.out + result.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.contains(line), qPrintable(result.out + result.err));
}

void ToolTranslationTest::englishPluralForms_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("one slide") << QStringList{"list", "one.slb"} << "slide library, 1 slide";
    QTest::newRow("two slides") << QStringList{"list", "two.slb"} << "slide library, 2 slides";
    // English uses the plural form for zero as well, so an emptied library needs the second form,
    // like one with two entries.
    QTest::newRow("no entries") << QStringList{"list", "emptied.lib"} << "image library, 0 entries";
    // The length is that of the single vector and the end mark of door.sld, so it changes with the
    // slide made in initTestCase.
    QTest::newRow("bytes") << QStringList{"info", "door.sld"} << "data length:              10 bytes";
}

void ToolTranslationTest::englishPluralForms()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    const ProgramRun result = run(arguments, QString());
    // Only standard output is searched here; the error text is added just to explain a failure.
    QVERIFY2(result.out.split(QLatin1Char('\n')).contains(line), qPrintable(result.out + result.err));
}

// Completion and the manual page read the option spellings and argument names;
// they are the same in every language.
void ToolTranslationTest::hiddenQueriesDoNotChange()
{
    // The commands come from the tool itself, so a new one is covered without a change to this
    // test.
    const ProgramRun commands = run({"--commands"}, QString());
    for (const QString& command : commands.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        for (const char* query : {"--options", "--arguments"}) {
            const ProgramRun english = run({command, QLatin1String(query)}, QString());
            const ProgramRun german = run({command, QLatin1String(query)}, QStringLiteral("de"));
            // Without this, a query that prints nothing in both languages would pass as unchanged.
            QVERIFY2(!english.out.isEmpty(), qPrintable(command));
            QCOMPARE(german.out, english.out);
        }
    }
}

// lupdate over the sources finds every text; each has its German translation, and
// each with plural forms its English ones.
void ToolTranslationTest::everyTextIsTranslated()
{
    if (!kLupdatePath)
        QSKIP("lupdate is not installed");
    QTemporaryDir work;
    Catalogue sources;
    QVERIFY(extract(kTranslatedFolders, work.filePath("sources.ts"), &sources));
    const Catalogue german = readCatalogue(QStringLiteral(DOZUVOZE_SOURCE_DIR "/translations/dozuvoze_de.ts"));
    const Catalogue english = readCatalogue(QStringLiteral(DOZUVOZE_SOURCE_DIR "/translations/dozuvoze_en.ts"));
    QVERIFY(sources.read && german.read && english.read);
    // With few or no texts found, the loop below would pass without having checked much. The floor
    // catches an extraction that ran but missed the sources.
    QVERIFY(sources.translations.size() > 200);
    QStringList untranslated;
    for (auto it = sources.translations.constBegin(); it != sources.translations.constEnd(); ++it) {
        // Takes everything after the first separator, which drops the context: a key of "A", the
        // separator and "%n slides" gives "%n slides" for the report.
        const QString text = it.key().section(QLatin1Char('\x1f'), 1);
        // value() returns an empty list for an unknown key, so a text absent from the German file
        // is reported in the same way as an unfinished one.
        if (german.translations.value(it.key()).isEmpty())
            untranslated << "de: " + text;
        // A text with %n is a counted one, and English has two forms, for one and for the rest. A
        // missing or unfinished English entry has size 0 and is reported too; texts without %n
        // need no English entry.
        if (text.contains(QLatin1String("%n")) && english.translations.value(it.key()).size() != 2)
            untranslated << "en: " + text;
    }
    // Failures are collected and shown together, so one run lists every text that still needs
    // work.
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

// An lupdate that resolves no class of a qualified tr() (as some releases do
// not, where a header declares the class in a namespace) files the text under the
// qualifier as written. Each file alone, without the headers of its neighbours,
// must give the contexts the whole tree gives.
void ToolTranslationTest::contextsNeedNoHeaders()
{
    if (!kLupdatePath)
        QSKIP("lupdate is not installed");
    QTemporaryDir work;
    Catalogue whole;
    // The extraction over both folders at once is the reference that each single file is held
    // against.
    QVERIFY(extract(kTranslatedFolders, work.filePath("whole.ts"), &whole));
    QStringList elsewhere;
    int files = 0;
    for (const QString& folder : kTranslatedFolders) {
        QDirIterator it(folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            // Outside the tree, so that lupdate finds no neighbouring header either.
            const QString alone = work.filePath(QStringLiteral("alone-%1-%2").arg(++files).arg(it.fileName()));
            QVERIFY(QFile::copy(source, alone));
            Catalogue found;
            QVERIFY(extract({alone}, work.filePath(QStringLiteral("alone-%1.ts").arg(files)), &found));
            // The comparison goes one way: each key found in the lone file must be in the whole
            // tree. A file without texts adds nothing and passes.
            for (auto text = found.translations.constBegin(); text != found.translations.constEnd(); ++text) {
                // The check is for the key alone, because newly extracted messages have empty
                // lists. The same text under another context has another key and is reported with
                // its file's name.
                if (!whole.translations.contains(text.key()))
                    elsewhere << QFileInfo(source).fileName() + ": " + QString(text.key()).replace(QLatin1Char('\x1f'), QLatin1String(": "));
            }
        }
    }
    // Guards against folders that are missing or nearly empty, where the loop would hardly run and
    // nothing would be found elsewhere.
    QVERIFY(files > 50);
    QVERIFY2(elsewhere.isEmpty(), qPrintable(elsewhere.join(QLatin1Char('\n'))));
}

DOZUVOZE_TEST_MAIN_REQUIRING(ToolTranslationTest, testsupport::toolMissing())
#include "tst_tool_translation.moc"
