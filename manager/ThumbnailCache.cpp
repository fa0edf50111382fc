/*
 * Keeps thumbnails by row in a QCache whose limit is the larger of budget and floor, in bytes.
 */
#include "ThumbnailCache.h"

#include <climits>

namespace dzm {

ThumbnailCache::ThumbnailCache(qint64 budget) : m_budget(budget)
{
    apply();
}

void ThumbnailCache::setBudget(qint64 bytes)
{
    m_budget = std::max<qint64>(0, bytes);
    apply();
}

void ThumbnailCache::setFloor(qint64 bytes)
{
    m_floor = std::max<qint64>(0, bytes);
    apply();
}

void ThumbnailCache::apply()
{
    // QCache counts its cost in int.
    m_cache.setMaxCost(int(std::min<qint64>(std::max(m_budget, m_floor), INT_MAX)));
}

const QImage* ThumbnailCache::find(int row)
{
    return m_cache.object(row);
}

void ThumbnailCache::insert(int row, const QImage& image)
{
    // The cache owns the copy. One costing more than the limit is deleted at once, so find can
    // return null right after.
    const qint64 bytes = std::max<qint64>(1, image.sizeInBytes());
    m_cache.insert(row, new QImage(image), int(std::min<qint64>(bytes, INT_MAX)));
}

} // namespace dzm
