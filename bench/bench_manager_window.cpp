// dozuvoze-manager's real window as a user drives it, offscreen at 1920 x 1080:
// the dense 1,000,000-record slide opened (the first visible response and the
// first sharp frame), a pan at 8x by mouse drags (the stand-in, the last frame
// moved, and the sharp frame), and the full view (F11's action) to its sharp
// frame. Times are from the user's input to the paint that shows it, in the
// window's own frame measurement (SlideView::framePainted).
//
// With --write-library=PATH it only writes a library of 10,000 slides and
// exits; BM_ScrollTenThousandTiles opens the library DOZUVOZE_BENCH_LIBRARY names,
// scrolls its 320-pixel tiles end to end and reports the process's peak resident
// memory (bench/manager_memory.sh runs both, each in a process of its own).

#include "BenchSlides.h"
#include "DocumentTab.h"
#include "LibraryModel.h"
#include "MainWindow.h"
#include "SlideView.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>

#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace {

using namespace benchslides;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kLibrarySlides = 10000;

bool waitFor(const std::function<bool()>& done, int milliseconds = 120000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// The paints the view reports after an input, timed from the input.
struct FrameClock
{
    explicit FrameClock(dzm::SlideView* view)
    {
        QObject::connect(view, &dzm::SlideView::framePainted, [this](double, bool sharp) {
            if (!since.isValid())
                return;
            const double ms = since.nsecsElapsed() / 1e6;
            if (standIn < 0)
                standIn = ms;
            if (sharp && this->sharp < 0)
                this->sharp = ms;
            if (sharp)
                lastSharp = ms;
        });
    }
    void start()
    {
        standIn = sharp = lastSharp = -1;
        since.start();
    }
    QElapsedTimer since;
    double standIn = -1;
    double sharp = -1;
    double lastSharp = -1;
};

const QString& denseSlidePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath("dense.sld");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(denseSlide().bytes) != denseSlide().bytes.size())
            return QString();
        return file;
    }();
    return path;
}

struct OpenWindow
{
    OpenWindow()
    {
        window.resize(kWidth, kHeight);
        window.show();
        waitFor([] { return false; }, 50);
    }
    bool open()
    {
        window.openPaths({denseSlidePath()});
        view = window.currentTab() ? window.currentTab()->slideView() : nullptr;
        return view && waitFor([this] { return view->frameCurrent(); });
    }
    dzm::MainWindow window;
    dzm::SlideView* view = nullptr;
};

void reportAverages(benchmark::State& state, double standIn, double sharp, int frames)
{
    state.counters["first_response_ms"] = standIn / std::max(1, frames);
    state.counters["sharp_ms"] = sharp / std::max(1, frames);
}

void BM_OpenDenseSlide(benchmark::State& state)
{
    if (denseSlidePath().isEmpty()) {
        state.SkipWithError("the slide cannot be written");
        return;
    }
    double standIn = 0, sharp = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<OpenWindow>();
        QElapsedTimer since;
        double first = -1, done = -1;
        state.ResumeTiming();
        since.start();
        shown->window.openPaths({denseSlidePath()});
        dzm::SlideView* view = shown->window.currentTab()->slideView();
        QObject::connect(view, &dzm::SlideView::framePainted, [&](double, bool isSharp) {
            if (first < 0)
                first = since.nsecsElapsed() / 1e6;
            if (isSharp && done < 0)
                done = since.nsecsElapsed() / 1e6;
        });
        if (!waitFor([&] { return done >= 0; })) {
            state.SkipWithError("no sharp frame came");
            return;
        }
        state.SetIterationTime(done / 1e3);
        state.PauseTiming();
        standIn += first;
        sharp += done;
        ++frames;
        shown.reset();
        state.ResumeTiming();
    }
    reportAverages(state, standIn, sharp, frames);
}
BENCHMARK(BM_OpenDenseSlide)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Drags of 40 pixels with the left button, zoomed in 8 times about the centre,
// once the slide's index is built; the drags go right and come back.
void BM_PanFrameAt8x(benchmark::State& state)
{
    OpenWindow shown;
    if (!shown.open()) {
        state.SkipWithError("the slide did not open");
        return;
    }
    dzm::SlideView* view = shown.view;
    view->zoomBy(8, QPointF(view->width() / 2.0, view->height() / 2.0));
    if (!waitFor([&] { return view->indexed() && view->frameCurrent(); })) {
        state.SkipWithError("no sharp frame at 8x");
        return;
    }
    FrameClock clock(view);
    const QPointF centre(view->width() / 2.0, view->height() / 2.0);
    double standIn = 0, sharp = 0;
    int frames = 0;
    for (auto _ : state) {
        const double step = (frames / 20) % 2 == 0 ? -40 : 40;
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        clock.start();
        QMouseEvent move(QEvent::MouseMove, centre + QPointF(step, step), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, centre + QPointF(step, step), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
        if (!waitFor([&] { return clock.sharp >= 0; })) {
            state.SkipWithError("no sharp pan frame came");
            return;
        }
        state.SetIterationTime(clock.sharp / 1e3);
        standIn += clock.standIn;
        sharp += clock.sharp;
        ++frames;
    }
    reportAverages(state, standIn, sharp, frames);
}
BENCHMARK(BM_PanFrameAt8x)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

// F11 on a fitted slide. The offscreen screen is smaller than 1920 x 1080: the
// window is then sized as a 1920 x 1080 screen would make it, as part of the
// full view's time.
void BM_FullView(benchmark::State& state)
{
    OpenWindow shown;
    if (!shown.open() || !waitFor([&] { return shown.view->indexed(); })) {
        state.SkipWithError("the slide did not open");
        return;
    }
    dzm::SlideView* view = shown.view;
    FrameClock clock(view);
    double standIn = 0, sharp = 0;
    int frames = 0;
    for (auto _ : state) {
        clock.start();
        shown.window.action(QStringLiteral("fullView"))->trigger();
        waitFor([&] { return shown.window.size() != QSize(kWidth, kHeight); }, 200);
        if (shown.window.size() != QSize(kWidth, kHeight))
            shown.window.setGeometry(0, 0, kWidth, kHeight);
        // The viewer fills the window but for the tab's margins.
        if (!waitFor([&] { return view->width() >= kWidth - 16 && view->frameCurrent() && clock.lastSharp >= 0; })) {
            qWarning("view %dx%d window %dx%d current %d last %f", view->width(), view->height(), shown.window.width(), shown.window.height(), int(view->frameCurrent()), clock.lastSharp);
            state.SkipWithError("no sharp full view came");
            return;
        }
        const double done = clock.lastSharp;
        state.SetIterationTime(done / 1e3);
        standIn += clock.standIn;
        sharp += done;
        ++frames;
        state.PauseTiming();
        shown.window.action(QStringLiteral("leaveFullView"))->trigger();
        shown.window.setGeometry(0, 0, kWidth, kHeight);
        waitFor([&] { return view->frameCurrent() && view->width() < kWidth - 16; }, 30000);
        state.ResumeTiming();
    }
    reportAverages(state, standIn, sharp, frames);
}
BENCHMARK(BM_FullView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

double peakResidentMegabytes()
{
#if defined(__linux__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
#else
    return 0;
#endif
}

// The library's 10,000 slides, small plans of a few hundred records.
bool writeTenThousandSlides(const QString& path)
{
    QList<testwriters::NamedBytes> slides;
    for (int i = 0; i < kLibrarySlides; ++i) {
        const BenchSlide slide = makeSlide(150 + (i % 5) * 50, uint32_t(0x5EED + i), 2000, 1500, qRgb(255, 255, 255));
        slides << testwriters::entry(QByteArray("S") + QByteArray::number(i), slide.bytes);
    }
    QFile file(path);
    const QByteArray bytes = testwriters::slideLibrary(slides);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Page by page from the top to the bottom, each page's thumbnails drawn before the next.
void BM_ScrollTenThousandTiles(benchmark::State& state)
{
    const QString library = qEnvironmentVariable("DOZUVOZE_BENCH_LIBRARY");
    if (library.isEmpty()) {
        state.SkipWithError("DOZUVOZE_BENCH_LIBRARY names no library (bench/manager_memory.sh writes one)");
        return;
    }
    int pages = 0;
    int drawnTiles = 0;
    for (auto _ : state) {
        OpenWindow shown;
        shown.window.openPaths({library});
        dzm::DocumentTab* tab = shown.window.currentTab();
        if (!tab || tab->document()->entries.size() != kLibrarySlides) {
            state.SkipWithError("the library did not open");
            return;
        }
        tab->sizeSlider()->setValue(320);
        QScrollBar* bar = tab->tileView()->verticalScrollBar();
        dzm::LibraryModel* model = tab->model();
        const auto drawn = [&] {
            return model->thumbnailsWaiting() == 0;
        };
        waitFor(drawn);
        for (int at = 0;; at += bar->pageStep()) {
            bar->setValue(std::min(at, bar->maximum()));
            // The view asks for its tiles as it paints them.
            waitFor([] { return false; }, 1);
            // The tiles at the view's top and bottom have their thumbnails.
            const QRect area = tab->tileView()->viewport()->rect();
            const QModelIndex top = tab->tileView()->indexAt(area.topLeft() + QPoint(20, 20));
            const QModelIndex bottom = tab->tileView()->indexAt(area.bottomLeft() + QPoint(20, -20));
            const auto hasThumbnail = [](const QModelIndex& tile) {
                return !tile.isValid() || !tile.data(Qt::DecorationRole).value<QImage>().isNull();
            };
            if (!waitFor([&] { return drawn() && hasThumbnail(top) && hasThumbnail(bottom); })) {
                state.SkipWithError("thumbnails stopped coming");
                return;
            }
            drawnTiles += top.isValid() + bottom.isValid();
            ++pages;
            if (at >= bar->maximum())
                break;
        }
        state.counters["thumbnails_held"] = model->thumbnailsReady();
        state.counters["thumbnail_MB"] = double(model->thumbnailCost()) / (1 << 20);
    }
    state.counters["pages"] = pages;
    state.counters["tiles_checked"] = drawnTiles;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_ScrollTenThousandTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--write-library=")) {
            QCoreApplication app(argc, argv);
            return writeTenThousandSlides(QString::fromLocal8Bit(argument.mid(16))) ? 0 : 1;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("DoZuvoze-bench"));
    QApplication::setApplicationName(QStringLiteral("dozuvoze-manager-bench"));
    qApp->setProperty("dozuvozeManagerQuiet", true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
