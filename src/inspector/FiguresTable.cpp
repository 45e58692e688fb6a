/*
 * Shows level statistics as a grid of labels, with one row per figure and one column each for the
 * whole frame and the region. The constructor makes the labels once and keeps the value cells in
 * m_cells; setFigures() then only replaces the texts of one column, taking the wording from
 * InspectorTexts. cell() turns a Row and Column into a label for both writing and reading back.
 */
#include "FiguresTable.h"

#include "InspectorTexts.h"
#include "LevelStatistics.h"

#include <QGridLayout>
#include <QLabel>

FiguresTable::FiguresTable(QWidget* parent)
    : QWidget(parent)
    , m_whiteLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("figures"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel(QStringLiteral("画像全体"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(QStringLiteral("範囲"), this), 0, 2, Qt::AlignRight);
    // In the order of Row, whose values index the grid rows. White has no fixed name here, since
    // its caption changes with the level.
    const QString names[kRows - 1] = { QStringLiteral("最小"), QStringLiteral("最大"), QStringLiteral("平均"),
        QStringLiteral("標準偏差"), QStringLiteral("0 の画素 (黒つぶれ)"),
        QStringLiteral("255 の画素 (白とび)") };
    for (int row = 0; row < kRows; ++row) {
        // Grid row 0 holds the headings and column 0 the captions, so Row::Mean (2) in
        // Column::Region (1) sits at grid row 3, column 2.
        grid->addWidget(row < kRows - 1 ? new QLabel(names[row], this) : m_whiteLabel, row + 1, 0);
        for (int column = 0; column < 2; ++column) {
            auto* label = new QLabel(QStringLiteral("-"), this);
            // Plain and not selectable: a selectable label lays its text out as a document on
            // every change, several times the cost of the figures themselves.
            label->setTextFormat(Qt::PlainText);
            grid->addWidget(label, row + 1, column + 1, Qt::AlignRight);
            m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)] = label;
        }
    }
    // Column 3 is empty and takes the spare width, which keeps captions and figures close
    // together.
    grid->setColumnStretch(3, 1);
}

void FiguresTable::setFigures(Column column, const LevelStatistics& statistics, int level, bool binaryOnly)
{
    cell(Row::Minimum, column)->setText(InspectorTexts::minimum(statistics));
    cell(Row::Maximum, column)->setText(InspectorTexts::maximum(statistics));
    cell(Row::Mean, column)->setText(InspectorTexts::mean(statistics));
    cell(Row::Deviation, column)->setText(InspectorTexts::deviation(statistics));
    cell(Row::AtZero, column)->setText(InspectorTexts::atZero(statistics));
    cell(Row::AtFull, column)->setText(InspectorTexts::atFull(statistics));
    cell(Row::White, column)->setText(InspectorTexts::white(statistics, level, binaryOnly));
    // Both columns share this caption and the last call sets it, so the two need the same level
    // and binaryOnly for it to fit both.
    m_whiteLabel->setText(InspectorTexts::whiteLabel(level, binaryOnly));
}

QString FiguresTable::text(Row row, Column column) const { return cell(row, column)->text(); }

QLabel* FiguresTable::cell(Row row, Column column) const
{
    return m_cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}
