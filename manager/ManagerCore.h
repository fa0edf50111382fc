#ifndef DOZUVOZE_MANAGER_MANAGERCORE_H
#define DOZUVOZE_MANAGER_MANAGERCORE_H

// What the manager's windows show, apart from the widgets: an opened file (a
// slide, a slide library or an image library) with its directory as the
// library's extension API lists it, the loading of one entry, and the one place
// where the manager chooses how slides are drawn. Everything here may be used
// from worker threads: loading opens the file afresh each time.

#include "DzDrawing.h"
#include "DzLibraries.h"
#include "DzReading.h"
#include "DzSlide.h"
#include "DzSlideDescription.h"
#include "DzSlideIndex.h"
#include "DzSlideValue.h"
#include "Slide.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QString>
#include <QVector>
#include <memory>

namespace dzm {

// Every text the manager shows is looked up in the translation context "Manager".
class Text
{
    Q_DECLARE_TR_FUNCTIONS(Manager)
};

// Loads the manager's translation for locale (from share/DoZuvoze/translations
// beside the program, or the build tree's translations), and Qt's own; false when
// the manager's is not found.
bool installTranslations(const QLocale& locale);

using EntryKind = dz::EntryKind;

// damage: why it cannot be read, or empty.
using Entry = dz::EntryPlace;

// A slide the manager loaded, shared by the view and its workers: the library's
// slide value, which owns the bytes, with its name and whether it draws.
struct LoadedSlide
{
    explicit LoadedSlide(const dz::Slide& value = dz::Slide()) : slide(value), record(slide.record()) {}
    LoadedSlide(const LoadedSlide& other) : LoadedSlide(other.slide)
    {
        name = other.name;
        description = other.description;
        drawProblem = other.drawProblem;
        warning = other.warning;
    }
    LoadedSlide& operator=(const LoadedSlide&) = delete;
    const dz::Slide slide;
    // The slide's record, borrowed from slide (never released).
    const SlideStruct record;
    QString name;
    // Its header, counts and end, from the one walk of its records at loading.
    dz::SlideDescription description;
    // Why it cannot be drawn (data cut short, an empty drawing area), as the
    // library's slide description says, or empty.
    QString drawProblem;
    // What is wrong with it though it is drawn (its last record cut), or empty.
    QString warning;
};

class Document
{
public:
    enum class Kind { SlideFile, SlideLibrary, ImageLibrary, Unreadable };

    // Reads the file's directory (or the slide's header). Never fails: an
    // unreadable file is a document of kind Unreadable with its problem.
    static std::shared_ptr<const Document> open(const QString& path);

    QString path;
    Kind kind = Kind::Unreadable;
    QVector<Entry> entries;
    QString problem;   // what is wrong with the file as a whole, or empty
    bool readOnly = false;

    QString kindText() const;
    // Loads a slide entry; the reason when it cannot be read or drawn.
    QString loadSlide(int row, std::shared_ptr<LoadedSlide>* slide) const;
    // Loads and decodes a bitmap entry; the reason when it cannot.
    QString loadBitmap(int row, QImage* image) const;
    // The entry's bytes as stored.
    QString entryBytes(int row, QByteArray* bytes) const;
};

// How the manager draws slides: the one place that builds SlideDrawOptions.
struct DrawSettings
{
    bool hostView = false;
    // The header's aspect ratio (slides made on screens whose pixels are not
    // square drawn in their true shape), else square slide units.
    bool trueShape = true;
    QColor background = Qt::white;

    dz::SlideDrawOptions options(const QRect& target) const;
    bool operator==(const DrawSettings& other) const
    {
        return hostView == other.hostView && trueShape == other.trueShape && background == other.background;
    }
    bool operator!=(const DrawSettings& other) const { return !(*this == other); }
};

// A slide drawn into a new image of size, fitted whole; a null image when it cannot be.
QImage drawSlideImage(const LoadedSlide& slide, const QSize& size, const DrawSettings& settings,
                      const dz::SlideIndex* index = nullptr, const QRect& target = QRect());
// The thumbnail of an entry: a slide or a bitmap fitted into size; the reason when none.
// warning: what is wrong with a slide drawn all the same.
QString drawThumbnail(const Document& document, int row, const QSize& size, const DrawSettings& settings,
                      QImage* image, QString* warning = nullptr);
// The header and record counts of a slide, as rich text for the info panel.
QString slideInfoHtml(const LoadedSlide& slide);

// The entry type a file would be added to an image library as, by its content:
// a slide, a bitmap Qt reads, or an Aldus placeable metafile; false and the reason
// when it is none of them.
bool entryTypeOfFile(const QString& path, unsigned short* type, QString* problem);

} // namespace dzm

#endif
