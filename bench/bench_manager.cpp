// What dozuvoze-manager's tile view waits for: a library of 1,000 slides opened
// and the first screen of thumbnails (the 104 tiles of 128 x 96 that a 1920 x 1080
// window shows: 13 columns, 8 rows) drawn by the library model's worker threads
// and handed back to the event loop, from opening the file to the last one.

#include "BenchSlides.h"
#include "LibraryModel.h"

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace benchslides;

constexpr int kSlides = 1000;
constexpr int kFirstScreen = 13 * 8;

// Plans of a few thousand records each, as symbol and detail libraries hold.
QString writeLibrary(const QTemporaryDir& dir)
{
    QList<testwriters::NamedBytes> slides;
    for (int i = 0; i < kSlides; ++i) {
        const BenchSlide slide = makeSlide(1000 + (i % 7) * 500, uint32_t(0x11B + i), 2000, 1500, qRgb(255, 255, 255));
        slides << testwriters::entry(QByteArray("SLIDE") + QByteArray::number(i), slide.bytes);
    }
    const QString path = dir.filePath("thousand.slb");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(testwriters::slideLibrary(slides));
    return path;
}

void BM_FirstScreenOfThumbnails(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeLibrary(dir);
    for (auto _ : state) {
        dzm::LibraryModel model;
        model.setThumbnailSize(QSize(128, 96));
        model.setDocument(dzm::Document::open(path));
        model.setVisibleRows(0, kFirstScreen - 1);
        // The tile view asks for each tile it paints.
        for (int row = 0; row < kFirstScreen; ++row)
            model.index(row).data(Qt::DecorationRole);
        QEventLoop loop;
        QObject::connect(&model, &dzm::LibraryModel::thumbnailsIdle, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        if (model.thumbnailsWaiting() > 0)
            loop.exec();
        if (model.thumbnailsReady() != kFirstScreen) {
            state.SkipWithError("not every thumbnail was drawn");
            return;
        }
    }
    state.counters["thumbnails"] = kFirstScreen;
}
BENCHMARK(BM_FirstScreenOfThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
