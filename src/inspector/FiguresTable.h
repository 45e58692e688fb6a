#pragma once

#include <QWidget>
#include <array>

class QLabel;
struct LevelStatistics;

// The figures side by side: the whole frame in one column, the marked region in the other.
class FiguresTable : public QWidget {
    Q_OBJECT

public:
    enum class Row { Minimum, Maximum, Mean, Deviation, AtZero, AtFull, White };
    enum class Column { Frame, Region };
    static constexpr int kRows = 7;

    explicit FiguresTable(QWidget* parent = nullptr);

    void setFigures(Column column, const LevelStatistics& statistics, int level, bool binaryOnly);
    QString text(Row row, Column column) const;

private:
    QLabel* cell(Row row, Column column) const;

    QLabel* m_whiteLabel;
    std::array<std::array<QLabel*, 2>, kRows> m_cells {};
};
