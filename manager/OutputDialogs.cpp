/*
 * Shows an ExportChoice and a PrintLayout as controls and builds them anew from those controls
 * when asked. ExportDialog is filled from the choice and suffix it is given; after it is accepted,
 * the caller reads choice() and suffix() back. PrintLayoutPanel does the same with layout().
 * Nothing is exported or printed here, and the values passed in are not changed. An empty size
 * stands for "own size" in both directions.
 */
#include "OutputDialogs.h"

#include "DzLimits.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace dzm {
namespace {

// The place in this list is the index in the format box, so the order must match the items the
// ExportDialog constructor adds; a new format needs an entry in both.
const char* const kSuffixes[] = {"png", "svg", "pdf", "dxf"};

// The box has no parent yet; the dialog takes it over when its layout is installed.
QSpinBox* sideBox(int value, const QString& name)
{
    auto* box = new QSpinBox;
    // The range must come before the value: a new QSpinBox ends at 99 and would cut 1024 down to
    // that.
    box->setRange(1, dz::kMaxPictureSide);
    box->setValue(value);
    box->setSuffix(Text::tr(" px"));
    box->setAccessibleName(name);
    return box;
}

} // namespace

// With an empty size the boxes start at 1024 by 768, which counts only if the user unticks "Own
// size".
ExportDialog::ExportDialog(int count, const ExportChoice& choice, const QString& suffix, QWidget* parent)
    : QDialog(parent), m_format(new QComboBox), m_ownSize(new QCheckBox(Text::tr("&Own size"))),
      m_width(sideBox(choice.size.isEmpty() ? 1024 : choice.size.width(), Text::tr("Width"))),
      m_height(sideBox(choice.size.isEmpty() ? 768 : choice.size.height(), Text::tr("Height"))),
      m_backgroundButton(new QPushButton), m_transparent(new QCheckBox(Text::tr("&Transparent background"))),
      m_background(choice.background)
{
    setObjectName(QStringLiteral("exportDialog"));
    setWindowTitle(Text::tr("Export %n entry(s)", nullptr, count));
    m_format->addItem(Text::tr("PNG picture"));
    m_format->addItem(Text::tr("SVG drawing"));
    m_format->addItem(Text::tr("PDF document"));
    m_format->addItem(Text::tr("DXF drawing"));
    m_format->setAccessibleName(Text::tr("Format"));
    // Only after the items are added, as selecting an index in an empty box does nothing.
    setSuffix(suffix);
    m_ownSize->setChecked(choice.size.isEmpty());
    m_ownSize->setToolTip(Text::tr("Each slide at the size its header gives, each bitmap as it is"));
    m_backgroundButton->setAccessibleName(Text::tr("Background colour"));
    m_backgroundButton->setToolTip(Text::tr("The colour behind the slide, which colour 0 erases to"));
    m_transparent->setChecked(choice.transparent);
    m_transparent->setToolTip(Text::tr("The ground and what colour 0 erases are transparent (PNG and SVG)"));
    setBackground(m_background);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_ownSize);
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(new QLabel(Text::tr("×")));
    sizeRow->addWidget(m_height);
    sizeRow->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(Text::tr("&Format:"), m_format);
    form->addRow(Text::tr("Size:"), sizeRow);
    form->addRow(Text::tr("&Background:"), m_backgroundButton);
    form->addRow(QString(), m_transparent);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(count > 1 ? Text::tr("Choose &Folder…") : Text::tr("Choose &File…"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    if (count > 1) {
        auto* note = new QLabel(Text::tr("Each entry is written as a file of its own, named by the entry, "
                                         "into a folder chosen next."));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addWidget(buttons);

    connect(m_backgroundButton, &QPushButton::clicked, this, [this]() {
        // A cancelled colour dialog returns an invalid colour; the old background then stays.
        const QColor colour = QColorDialog::getColor(m_background, this, Text::tr("Background Colour"));
        if (colour.isValid())
            setBackground(colour);
    });
    connect(m_ownSize, &QCheckBox::toggled, this, &ExportDialog::updateEnabled);
    connect(m_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ExportDialog::updateEnabled);
    // The controls were filled before the signals were connected, so the enabled states must be
    // set once by hand.
    updateEnabled();
}

// Takes "PNG" as well as "png", but no leading dot. An unknown suffix leaves the format as it was.
void ExportDialog::setSuffix(const QString& suffix)
{
    for (int i = 0; i < int(std::size(kSuffixes)); ++i) {
        if (suffix.compare(QLatin1String(kSuffixes[i]), Qt::CaseInsensitive) == 0)
            m_format->setCurrentIndex(i);
    }
}

QString ExportDialog::suffix() const
{
    // The index is -1 when nothing is selected; the clamp makes that 0, so the answer is then png.
    return QLatin1String(kSuffixes[std::clamp(m_format->currentIndex(), 0, int(std::size(kSuffixes)) - 1)]);
}

// Keeps the stored colour, the swatch and the button's text in step, so changes should go through
// here. The text is the colour's #rrggbb name, such as #ffffff for white.
void ExportDialog::setBackground(const QColor& colour)
{
    m_background = colour;
    QPixmap swatch(32, 16);
    swatch.fill(colour);
    // A frame, so that a white ground shows on a white button.
    QPainter frame(&swatch);
    frame.setPen(Qt::darkGray);
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so 31 by 15
    // frames the 32 by 16 swatch exactly.
    frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    m_backgroundButton->setIcon(QIcon(swatch));
    m_backgroundButton->setText(colour.name());
}

// Runs at each change of format or "Own size". It only enables and disables, so a tick or a number
// survives while its control is greyed.
void ExportDialog::updateEnabled()
{
    m_width->setEnabled(!m_ownSize->isChecked());
    m_height->setEnabled(!m_ownSize->isChecked());
    const QString format = suffix();
    m_transparent->setEnabled(format == QLatin1String("png") || format == QLatin1String("svg"));
}

ExportChoice ExportDialog::choice() const
{
    ExportChoice choice;
    if (!m_ownSize->isChecked())
        choice.size = QSize(m_width->value(), m_height->value());
    choice.background = m_background;
    // A tick left from PNG or SVG must not count for PDF or DXF, where the box is disabled; going
    // back to PNG brings it into force again.
    choice.transparent = m_transparent->isEnabled() && m_transparent->isChecked();
    return choice;
}

PrintLayoutPanel::PrintLayoutPanel(const PrintLayout& layout, QWidget* parent)
    : QWidget(parent), m_columns(new QSpinBox), m_rows(new QSpinBox), m_names(new QCheckBox(Text::tr("&Names on the pages")))
{
    setObjectName(QStringLiteral("printLayoutPanel"));
    // QPrintDialog labels an extra tab with the window title of its widget.
    setWindowTitle(Text::tr("Layout"));
    m_columns->setRange(1, 12);
    m_rows->setRange(1, 12);
    // A stored layout outside 1 to 12 is brought to the nearest limit: 20 columns become 12, 0
    // become 1.
    m_columns->setValue(std::clamp(layout.columns, 1, 12));
    m_rows->setValue(std::clamp(layout.rows, 1, 12));
    m_columns->setAccessibleName(Text::tr("Entries across a page"));
    m_rows->setAccessibleName(Text::tr("Entries down a page"));
    m_names->setChecked(layout.names);
    auto* form = new QFormLayout(this);
    form->addRow(Text::tr("Entries &across:"), m_columns);
    form->addRow(Text::tr("Entries &down:"), m_rows);
    form->addRow(QString(), m_names);
    auto* note = new QLabel(Text::tr("More than one across or down prints a sheet of many entries a page."));
    note->setWordWrap(true);
    form->addRow(note);
}

// Starts from a default PrintLayout, not from the one given to the constructor, so what the three
// controls show is all that is carried over.
PrintLayout PrintLayoutPanel::layout() const
{
    PrintLayout layout;
    layout.columns = m_columns->value();
    layout.rows = m_rows->value();
    layout.names = m_names->isChecked();
    return layout;
}

} // namespace dzm
