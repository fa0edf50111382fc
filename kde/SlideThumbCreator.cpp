// The desktop's thumbnail worker loads this module and asks new_creator for a
// ThumbCreator; it draws slides and libraries at the size asked, through the
// library, as `dozuvoze thumbnail` does.

#include "DzThumbnail.h"

#include <KIO/ThumbCreator>

#include <QImage>
#include <QString>

#include <algorithm>

namespace {

class SlideThumbCreator : public ThumbCreator
{
public:
    bool create(const QString& path, int width, int height, QImage& img) override
    {
        // The thumbnail's longer side fits the box asked for.
        const int side = std::min({width, height, dz::kMaxThumbnailSide});
        QImage drawn;
        if (!dz::drawThumbnail(path, side, &drawn).ok())
            return false;
        img = drawn;
        return true;
    }
};

} // namespace

extern "C" Q_DECL_EXPORT ThumbCreator* new_creator()
{
    return new SlideThumbCreator;
}
