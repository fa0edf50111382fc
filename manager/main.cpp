// dozuvoze-manager: browse, view and change slide files, slide libraries and
// image libraries.

#include "DzNameCodec.h"
#include "MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QLocale>

int main(int argc, char** argv)
{
    // Names are bytes: QApplication decodes the arguments, the windows' file and
    // entry names; every byte of them must reach the library and the file system.
    dz::installByteExactNameCodec();
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager"));
    QApplication::setApplicationVersion(QStringLiteral(DOZUVOZE_MANAGER_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("dozuvoze-manager"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dozuvoze-manager"),
                                                 QIcon(QStringLiteral(":/dozuvoze-manager.svg"))));

    dzm::installTranslations(QLocale());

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
