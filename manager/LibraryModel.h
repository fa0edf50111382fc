#ifndef DOZUVOZE_MANAGER_LIBRARYMODEL_H
#define DOZUVOZE_MANAGER_LIBRARYMODEL_H

// The entries of one opened file as a list model. The model is always the
// file's directory as last read: a change goes through the library and the model
// is read again from the file (reload), never patched.
//
// Thumbnails are drawn on a thread pool into QImages and handed back through
// queued calls. Views say which rows they show (setVisibleRows); a requested
// thumbnail whose row scrolled away before a worker took it is dropped.

#include "ManagerCore.h"
#include "ThumbnailCache.h"

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QThreadPool>
#include <deque>
#include <memory>

namespace dzm {

class LibraryModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles {
        KindRole = Qt::UserRole + 1, // EntryKind as int
        DamageRole,                  // why the entry cannot be read, or empty
        ThumbnailProblemRole,        // why it has no thumbnail, or empty
        NameRole,                    // the name as stored
        WarningRole,                 // what is wrong with an entry drawn all the same, or empty
        SizeRole,                    // the entry's size in bytes, for sorting
        DimensionsRole,              // its picture's own size (QSize; empty when it has none)
        TypeRole,                    // what it is, in words
    };
    // The columns of the list view; the tiles show the first.
    enum Columns { NameColumn, TypeColumn, SizeColumn, DimensionsColumn, ColumnCount };

    explicit LibraryModel(QObject* parent = nullptr);
    ~LibraryModel() override;

    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }
    // Reads the file again and shows what it holds now.
    void reload();

    void setThumbnailSize(const QSize& size);
    QSize thumbnailSize() const { return m_thumbnailSize; }
    void setDrawSettings(const DrawSettings& settings);
    void setVisibleRows(int first, int last);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The memory the thumbnails held may take, in bytes.
    void setThumbnailBudget(qint64 bytes) { m_thumbnails.setBudget(bytes); }
    qint64 thumbnailBudget() const { return m_thumbnails.budget(); }
    qint64 thumbnailCost() const { return m_thumbnails.cost(); }
    // Thumbnails held and requests waiting, for tests and the status bar.
    int thumbnailsReady() const { return m_thumbnails.count(); }
    int thumbnailsWaiting() const { return int(m_queue.size()) + m_running; }

signals:
    void thumbnailsIdle();

private:
    void request(int row) const;
    void dispatch() const;
    void deliver(quint64 generation, int row, const QImage& image, const QString& problem, const QString& warning);
    void restartThumbnails();
    QString typeText(const Entry& entry) const;
    QSize dimensions(int row) const;

    std::shared_ptr<const Document> m_document;
    QSize m_thumbnailSize{128, 96};
    DrawSettings m_settings;
    // Everything below changes with each request, also from const data().
    mutable QThreadPool m_pool;
    mutable std::deque<int> m_queue; // newest request first
    mutable QHash<int, bool> m_requested;
    mutable int m_running = 0;
    quint64 m_generation = 0;
    int m_firstVisible = 0;
    int m_lastVisible = -1;
    mutable ThumbnailCache m_thumbnails;
    QHash<int, QString> m_problems;
    QHash<int, QString> m_warnings;
    // Read when the list first shows a row: only the rows in view are loaded.
    mutable QHash<int, QSize> m_dimensions;
};

} // namespace dzm

#endif
