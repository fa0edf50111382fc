#ifndef DOZUVOZE_MANAGER_THUMBNAILCACHE_H
#define DOZUVOZE_MANAGER_THUMBNAILCACHE_H

// The thumbnails drawn so far, by row, within a memory budget in bytes: the one
// seen least recently goes first. A row that went is drawn again when it is
// shown again.

#include <QCache>
#include <QImage>

namespace dzm {

class ThumbnailCache
{
public:
    static constexpr qint64 kDefaultBudget = qint64(128) << 20;

    explicit ThumbnailCache(qint64 budget = kDefaultBudget);

    // The budget asked for; the one in force is never below floor, so that the
    // tiles in view fit together and do not push each other out.
    void setBudget(qint64 bytes);
    qint64 budget() const { return m_budget; }
    void setFloor(qint64 bytes);
    qint64 cost() const { return m_cache.totalCost(); }
    int count() const { return m_cache.size(); }

    // The row's thumbnail, marked as seen now; null when not held.
    const QImage* find(int row);
    void insert(int row, const QImage& image);
    void clear() { m_cache.clear(); }

private:
    void apply();
    QCache<int, QImage> m_cache;
    qint64 m_budget;
    qint64 m_floor = 0;
};

} // namespace dzm

#endif
