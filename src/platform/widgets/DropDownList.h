#pragma once

#include <QComboBox>

// A list-only drop-down whose Click is raised once, synchronously, whenever the selected entry
// changes, by the operator or by code, and never while entries are added or removed.
// A freshly filled list has no selection (ListIndex -1), so selecting position 0 raises Click.
class DropDownList : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    void AddItem(const QString& text);
    void AddItem(const QString& text, int index);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

    int ListIndex() const { return currentIndex(); }
    // Fails with "invalid property value" for a position outside -1..ListCount-1.
    void ListIndex(int index);

Q_SIGNALS:
    void Click();

private:
    void onIndexChanged();
    bool m_filling = false;
};
