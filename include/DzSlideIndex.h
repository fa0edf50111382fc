#ifndef DOZUVOZE_DZSLIDEINDEX_H
#define DOZUVOZE_DZSLIDEINDEX_H

// Extension API: a spatial index of a slide's records, for views that show a part
// of a slide enlarged and redraw it at every zoom and pan.
//
// The index is built by one walk of the record data (DzSlide.h) and holds each
// line and fill polygon in slide coordinates with the colour number in force for
// it, sorted into a grid of cells over the slide's extent. drawSlideIndexed draws
// from it exactly the pixels that drawSlide (DzDrawing.h) draws with the same
// options into the same image, but hands the rasterizer only the primitives that
// can set a pixel of that image: for a view zoomed in 8 times about one in sixty
// of a slide's records, for a view of the whole slide all of them.
//
// An index is immutable after it is built and may be shared and used by several
// threads at once; copies share its memory. It keeps no pointer into the slide
// record, only what tells that a record is the one it was built from.

#include "DoZuvozeExport.h"
#include "DzDrawing.h"
#include "DzSlide.h"
#include "Slide.h"

#include <QtGlobal>
#include <memory>

class QImage;

namespace dz {

// A slide's records in a grid over its extent, so that a view zoomed in draws only what can reach it.
class DOZUVOZE_EXPORT SlideIndex
{
public:
    SlideIndex();
    // Walks the slide's data once. A record without data, or with a test number
    // that is not a slide's, gives an index of no primitives (dataEnd NotWalked).
    explicit SlideIndex(const SlideStruct& slide);
    ~SlideIndex();
    // Copies share the index.
    SlideIndex(const SlideIndex&);
    SlideIndex& operator=(const SlideIndex&);

    bool isNull() const { return !m_data; } // default-constructed: no index built
    // Lines and fill polygons held.
    int primitiveCount() const;
    // How the walk that built it ended.
    SlideDataEnd dataEnd() const;
    // The memory the index holds, in bytes.
    qint64 memoryBytes() const;
    // Whether it was built from this record: the same data block, size and header.
    bool isIndexOf(const SlideStruct& slide) const;

private:
    struct Data;
    // The drawing code in the library reaches the primitives through it.
    friend struct SlideIndexAccess;
    std::shared_ptr<const Data> m_data;
};

// drawSlide(slide, image, options), pixel for pixel, drawing only the primitives
// of index that can reach the image: a target rectangle much larger than the
// image (a view zoomed in) costs what its visible part holds. An index that is
// not the slide's (isIndexOf) is not used: the slide is then drawn by drawSlide.
DOZUVOZE_EXPORT SlideDrawStatus drawSlideIndexed(const SlideStruct& slide, const SlideIndex& index, QImage& image,
                                                 const SlideDrawOptions& options);

} // namespace dz

#endif
