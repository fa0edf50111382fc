#ifndef DOZUVOZE_MANAGER_OUTPUTDIALOGS_H
#define DOZUVOZE_MANAGER_OUTPUTDIALOGS_H

// The choices of an export (format, size, background, transparency) asked
// before the file or folder, and the print layout as a page of the print dialog.

#include "Exporting.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

namespace dzm {

class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    // count: how many entries are exported; several go into a folder.
    ExportDialog(int count, const ExportChoice& choice, const QString& suffix, QWidget* parent = nullptr);

    ExportChoice choice() const;
    // The format as a lower-case file suffix: png, svg, pdf or dxf.
    QString suffix() const;
    void setSuffix(const QString& suffix);
    void setBackground(const QColor& colour);

    QComboBox* formatBox() const { return m_format; }
    QCheckBox* ownSizeBox() const { return m_ownSize; }
    QSpinBox* widthBox() const { return m_width; }
    QSpinBox* heightBox() const { return m_height; }
    QCheckBox* transparentBox() const { return m_transparent; }
    QPushButton* backgroundButton() const { return m_backgroundButton; }

private:
    void updateEnabled();

    QComboBox* m_format;
    QCheckBox* m_ownSize;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPushButton* m_backgroundButton;
    QCheckBox* m_transparent;
    QColor m_background;
};

// The page of the print dialog that places entries on the pages.
class PrintLayoutPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PrintLayoutPanel(const PrintLayout& layout, QWidget* parent = nullptr);
    PrintLayout layout() const;

    QSpinBox* columnsBox() const { return m_columns; }
    QSpinBox* rowsBox() const { return m_rows; }
    QCheckBox* namesBox() const { return m_names; }

private:
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QCheckBox* m_names;
};

} // namespace dzm

#endif
