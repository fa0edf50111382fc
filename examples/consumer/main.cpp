// consumer SLIDE OUT.png: draws a slide file, fitted and centred, into an 800 x 600 pixmap.

#include <DoZuvoze.h>

#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

// The exit status is 2 for a wrong argument count, 1 when opening, drawing or saving fails, and 0
// once the image is saved.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: consumer SLIDE OUT.png\n");
        return 2;
    }
    // Must come before QGuiApplication, which picks its platform plugin while being constructed; a
    // platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    SlideStruct slide{};
    if (!CDoZuvoze::OpenSlideFile(QString::fromLocal8Bit(argv[1]), &slide)) {
        CDoZuvoze::DestroySlideData(&slide);
        std::fprintf(stderr, "consumer: %s: not a readable slide\n", argv[1]);
        return 1;
    }
    QPixmap pixmap(800, 600);
    pixmap.fill(Qt::white);
    const int drawn = CDoZuvoze::DrawSlideToQPixmap(pixmap, 0, 0, pixmap.width(), pixmap.height(), &slide);
    // The pixmap already holds the drawing, so one release here serves both outcomes below.
    CDoZuvoze::DestroySlideData(&slide);
    // A zero result skips the save; QPixmap takes the format from the file name's suffix.
    if (!drawn || !pixmap.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "consumer: %s: cannot draw or save\n", argv[2]);
        return 1;
    }
    return 0;
}
