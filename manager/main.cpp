// dozuvoze-manager: browse, view and change slide files, slide libraries and
// image libraries.

#include "MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager"));
    QApplication::setApplicationVersion(QStringLiteral(DOZUVOZE_MANAGER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("dozuvoze-manager"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dozuvoze-manager"),
                                                 QIcon(QStringLiteral(":/dozuvoze-manager.svg"))));

    // The translation beside the program (installed: share/DoZuvoze/translations),
    // and Qt's own for its dialogs.
    QTranslator own, qt;
    const QString programDir = QCoreApplication::applicationDirPath();
    for (const QString& dir : {QDir(programDir).filePath(QStringLiteral("../share/DoZuvoze/translations")),
                               QDir(programDir).filePath(QStringLiteral("../translations"))}) {
        if (own.load(QLocale(), QStringLiteral("dozuvoze-manager"), QStringLiteral("_"), dir)) {
            QCoreApplication::installTranslator(&own);
            break;
        }
    }
    if (qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);

    QCommandLineParser parser;
    parser.setApplicationDescription(dzm::Text::tr("Browse, view and change slides, slide libraries and image libraries."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), dzm::Text::tr("Slide files and libraries to open."),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);

    dzm::MainWindow window;
    window.show();
    window.openPaths(parser.positionalArguments());
    return app.exec();
}
