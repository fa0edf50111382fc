// Vector outputs of the 1,000,000-record slide (the one dozuvoze-bench-slides
// writes) against its PNG render: time and size of the file.
//
//   dozuvoze-bench-vector [benchmark options]
//
// Each output goes to a device that only counts the bytes, so that the figures
// are the writers' own; the counter "bytes" is the size of the file. The PNG is
// drawn as the tool draws it (into a 1024 x 768 pixmap, on every core the
// renderer takes) and written by QImageWriter. SVG is measured both from the
// library's own writer and from QSvgGenerator drawn with the same hairlines
// (built with Qt Svg only), and over the real slides when they are there
// (DOZUVOZE_REALDATA_DIR, or the real data folder beside the source tree).

#include "DoZuvoze.h"
#include "TestWriters.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

#ifdef DOZUVOZE_BENCH_QTSVG
#include <QSvgGenerator>
#endif

#include <memory>
#include <vector>

namespace {

// Takes every byte and keeps only their count.
class CountingDevice : public QIODevice
{
public:
    CountingDevice() { open(QIODevice::WriteOnly); }
    qint64 count() const { return m_count; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        m_count += length;
        return length;
    }

private:
    qint64 m_count = 0;
};

// The big slide, made by dozuvoze-bench-slides.
const QByteArray& bigSlideBytes()
{
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.sld"));
        QProcess writer;
        writer.start(QStringLiteral(DOZUVOZE_BENCH_SLIDES), {QStringLiteral("--write-big-slide"), path});
        writer.waitForFinished(-1);
        return testwriters::readFile(path);
    }();
    return bytes;
}

QSize ownSize(const SlideStruct& slide)
{
    const dz::SlideHeader header = dz::decodeSlideHeader(slide);
    return QSize(header.highX + 1, header.highY + 1);
}

// What the tool draws with on a page of the slide's own size.
dz::SlideDrawOptions toolOptions(const QSize& page)
{
    dz::SlideDrawOptions options = dz::SlideDrawOptions::host(QRect(QPoint(0, 0), page));
    options.sampleBackground = false;
    options.background = Qt::white;
    return options;
}

qint64 pngBytes(const SlideStruct& slide)
{
    QPixmap pixmap(ownSize(slide));
    pixmap.fill(Qt::white);
    CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, pixmap.width(), pixmap.height(), const_cast<SlideStruct*>(&slide));
    CountingDevice out;
    QImageWriter writer(&out, "png");
    writer.write(pixmap.toImage());
    return out.count();
}

qint64 vectorBytes(dz::VectorFormat format, const SlideStruct& slide)
{
    CountingDevice out;
    const QSize page = ownSize(slide);
    dz::writeSlideVector(format, slide, page, toolOptions(page), out);
    return out.count();
}

#ifdef DOZUVOZE_BENCH_QTSVG
qint64 svgGeneratorBytes(const SlideStruct& slide)
{
    CountingDevice out;
    const QSize page = ownSize(slide);
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setSize(page);
    generator.setViewBox(QRect(QPoint(0, 0), page));
    QPainter painter(&generator);
    painter.fillRect(QRect(QPoint(0, 0), page), Qt::white);
    dz::drawSlideVectors(slide, painter, toolOptions(page));
    painter.end();
    return out.count();
}
#endif

template <class Output>
void measureBig(benchmark::State& state, Output output)
{
    testwriters::SlideOnBytes big(bigSlideBytes());
    if (big.data.isEmpty()) {
        state.SkipWithError("dozuvoze-bench-slides wrote no slide");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes = output(big.record));
    state.counters["bytes"] = double(bytes);
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_BigPng(benchmark::State& state)
{
    measureBig(state, pngBytes);
}
BENCHMARK(BM_BigPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigSvg(benchmark::State& state)
{
    measureBig(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Svg, slide); });
}
BENCHMARK(BM_BigSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef DOZUVOZE_BENCH_QTSVG
void BM_BigSvgGenerator(benchmark::State& state)
{
    measureBig(state, svgGeneratorBytes);
}
BENCHMARK(BM_BigSvgGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_BigPdf(benchmark::State& state)
{
    measureBig(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Pdf, slide); });
}
BENCHMARK(BM_BigPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigDxf(benchmark::State& state)
{
    measureBig(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Dxf, slide); });
}
BENCHMARK(BM_BigDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the real slides, all of them per iteration ---------------------------------

const std::vector<QByteArray>& realSlides()
{
    static const std::vector<QByteArray> slides = [] {
        std::vector<QByteArray> found;
        QString dir = qEnvironmentVariable("DOZUVOZE_REALDATA_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(DOZUVOZE_SOURCE_DIR "/../shared/realdata");
        for (const QFileInfo& file : QDir(dir).entryInfoList({"*.sld", "*.SLD"}, QDir::Files))
            found.push_back(testwriters::readFile(file.filePath()));
        return found;
    }();
    return slides;
}

template <class Output>
void measureReal(benchmark::State& state, Output output)
{
    std::vector<std::unique_ptr<testwriters::SlideOnBytes>> records;
    for (const QByteArray& bytes : realSlides())
        records.push_back(std::make_unique<testwriters::SlideOnBytes>(bytes));
    if (records.empty()) {
        state.SkipWithError("no real slides");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const auto& record : records)
            bytes += output(record->record);
    }
    state.counters["bytes"] = double(bytes);
    state.counters["slides"] = double(records.size());
}

void BM_RealPng(benchmark::State& state)
{
    measureReal(state, pngBytes);
}
BENCHMARK(BM_RealPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealSvg(benchmark::State& state)
{
    measureReal(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Svg, slide); });
}
BENCHMARK(BM_RealSvg)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef DOZUVOZE_BENCH_QTSVG
void BM_RealSvgGenerator(benchmark::State& state)
{
    measureReal(state, svgGeneratorBytes);
}
BENCHMARK(BM_RealSvgGenerator)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_RealPdf(benchmark::State& state)
{
    measureReal(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Pdf, slide); });
}
BENCHMARK(BM_RealPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RealDxf(benchmark::State& state)
{
    measureReal(state, [](const SlideStruct& slide) { return vectorBytes(dz::VectorFormat::Dxf, slide); });
}
BENCHMARK(BM_RealDxf)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
