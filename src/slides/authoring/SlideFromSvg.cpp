// slideFromSvg (DzSlideFromSvg.h): finds and loads the module dozuvoze-svg,
// which alone links Qt Svg, and hands it the drawing.

#include "DzSlideFromSvg.h"
#include "DzSlidePainter.h"

#include "slides/authoring/SvgModuleEntry_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>

#include <atomic>
#include <mutex>

#if defined(Q_OS_UNIX) && defined(DOZUVOZE_SVG)
#include <dlfcn.h>
#endif

namespace dz {
namespace {

#ifdef DOZUVOZE_SVG

// Any object of the library: its address tells the loader which file holds it.
const char kLibraryAnchor = 0;

// The folder of the file this code was loaded from: the shared library, or a
// program that linked the objects themselves.
QString libraryFolder()
{
#ifdef Q_OS_UNIX
    Dl_info info{};
    if (dladdr(&kLibraryAnchor, &info) != 0 && info.dli_fname && *info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
#endif
    return QString();
}

// Qt Svg reports what it does not understand, and Qt what it misses as an
// application starts, through Qt's message handler, which prints; the library
// never prints. Meanwhile messages from this thread are dropped, those of every
// other thread passed on.
class MessagesDropped
{
public:
    MessagesDropped()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        t_dropping = true;
        if (s_dropping++ == 0)
            s_passedOn = qInstallMessageHandler(&handle);
    }

    ~MessagesDropped()
    {
        const std::lock_guard<std::mutex> lock(mutex());
        t_dropping = false;
        if (--s_dropping == 0) {
            const QtMessageHandler current = qInstallMessageHandler(s_passedOn);
            // A handler the host installed meanwhile stays; it passes on to ours.
            if (current != &handle)
                qInstallMessageHandler(current);
        }
    }

    MessagesDropped(const MessagesDropped&) = delete;
    MessagesDropped& operator=(const MessagesDropped&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex instance;
        return instance;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (t_dropping && type != QtFatalMsg)
            return;
        if (const QtMessageHandler passedOn = s_passedOn.load())
            passedOn(type, context, message);
    }

    static thread_local bool t_dropping;
    static int s_dropping;
    static std::atomic<QtMessageHandler> s_passedOn;
};

thread_local bool MessagesDropped::t_dropping = false;
int MessagesDropped::s_dropping = 0;
std::atomic<QtMessageHandler> MessagesDropped::s_passedOn{nullptr};

// The process needs a QGuiApplication for the font database Qt Svg draws text
// with. A host without any Qt application gets one, never destroyed: Qt allows
// one application per process, and its end would take the fonts away.
bool guiApplicationRuns()
{
    static std::mutex starting;
    const std::lock_guard<std::mutex> lock(starting);
    if (!QCoreApplication::instance()) {
        // The program name only, and offscreen (no window is ever shown) unless
        // QT_QPA_PLATFORM names a platform: a display that is gone would abort.
        static char programName[] = "dozuvoze";
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* arguments[] = {programName, platformOption, offscreen, nullptr};
        static int argumentCount = 1;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            argumentCount = 3;
#endif
        static QGuiApplication* own = nullptr;
        const MessagesDropped quiet;
        own = new QGuiApplication(argumentCount, arguments);
        Q_UNUSED(own)
    }
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// The module's entry, loaded once and kept; null with the reason when it cannot be.
internal::SlideFromSvgEntry moduleEntry(SvgSlideCode* code, QString* reason)
{
    static std::mutex loading;
    static internal::SlideFromSvgEntry entry = nullptr;
    const std::lock_guard<std::mutex> lock(loading);
    if (entry)
        return entry;
    const QStringList places = svgModulePlaces();
    QString path;
    for (const QString& place : places) {
        if (QFileInfo(place).isFile()) {
            path = place;
            break;
        }
    }
    if (path.isEmpty()) {
        *code = SvgSlideCode::ModuleMissing;
        *reason = QCoreApplication::translate("dozuvoze", "cannot draw SVG drawings: their module %1 is not installed (looked for %2)")
                      .arg(svgModuleFileName(), places.join(QLatin1String(", ")));
        return nullptr;
    }
    // Never unloaded: Qt Svg keeps objects of its own until the process ends.
    QLibrary module(path);
    if (!module.load()) {
        *code = SvgSlideCode::ModuleUnusable;
        *reason = QCoreApplication::translate("dozuvoze", "cannot draw SVG drawings: their module %1 does not load: %2").arg(path, module.errorString());
        return nullptr;
    }
    entry = reinterpret_cast<internal::SlideFromSvgEntry>(module.resolve(internal::kSlideFromSvgEntryName));
    if (!entry) {
        *code = SvgSlideCode::ModuleUnusable;
        *reason = QCoreApplication::translate("dozuvoze", "cannot draw SVG drawings: %1 is not their module").arg(path);
    }
    return entry;
}

#endif

} // namespace

QString svgModuleFileName()
{
    return QStringLiteral(DOZUVOZE_SVG_MODULE_FILE);
}

QStringList svgModulePlaces()
{
#ifdef DOZUVOZE_SVG
    const QString folder = libraryFolder();
    if (folder.isEmpty())
        return {};
    // Beside the library in the build tree; below its folder when installed.
    const QDir libraryDir(folder);
    return {libraryDir.filePath(svgModuleFileName()),
            QDir::cleanPath(libraryDir.filePath(QStringLiteral(DOZUVOZE_SVG_MODULE_DIR "/") + svgModuleFileName()))};
#else
    return {};
#endif
}

SvgSlideStatus slideFromSvg(const QByteArray& svg, const QSize& requested, QByteArray* slide)
{
    slide->clear();
    // QSize() asks for the drawing's own size, which the module checks.
    const auto fits = [](int side) { return side >= 2 && side <= SlidePaintDevice::kMaxSide; };
    if (requested != QSize() && (!fits(requested.width()) || !fits(requested.height())))
        return SvgSlideStatus::failed(SvgSlideCode::Refused,
                                      QCoreApplication::translate("dozuvoze", "a slide is 2 to %1 on a side")
                                          .arg(SlidePaintDevice::kMaxSide));
#ifdef DOZUVOZE_SVG
    SvgSlideCode code = SvgSlideCode::Made;
    QString reason;
    const internal::SlideFromSvgEntry entry = moduleEntry(&code, &reason);
    if (!entry)
        return SvgSlideStatus::failed(code, reason);
    if (!guiApplicationRuns())
        return SvgSlideStatus::failed(SvgSlideCode::NoGuiApplication,
                                      QCoreApplication::translate("dozuvoze", "cannot start the drawing of an SVG drawing"));
    QString error;
    int painted = int(SvgSlideCode::Refused);
    {
        const MessagesDropped quiet;
        painted = entry(&svg, &requested, slide, &error);
    }
    if (painted != int(SvgSlideCode::Made) || slide->isEmpty()) {
        slide->clear();
        return SvgSlideStatus::failed(
            painted == int(SvgSlideCode::OwnSizeUnfit) ? SvgSlideCode::OwnSizeUnfit : SvgSlideCode::Refused, error);
    }
    return SvgSlideStatus();
#else
    Q_UNUSED(svg)
    Q_UNUSED(requested)
    return SvgSlideStatus::failed(SvgSlideCode::NotBuilt,
                                  QCoreApplication::translate("dozuvoze", "this dozuvoze was built without Qt Svg, so it cannot draw SVG drawings"));
#endif
}

bool readSvgDrawing(QIODevice* device, QByteArray* svg, QString* error)
{
    svg->clear();
    while (svg->size() <= kMaxSvgBytes) {
        const QByteArray chunk = device->read(qMin<qint64>(qint64(1) << 20, kMaxSvgBytes + 1 - svg->size()));
        if (chunk.isEmpty())
            break;
        *svg += chunk;
    }
    if (auto* file = qobject_cast<QFileDevice*>(device); file && file->error() != QFileDevice::NoError) {
        *error = file->errorString();
        return false;
    }
    return true;
}

} // namespace dz
