/*
 * Turns index changes of the combo box into Click through one connected slot, and silences that
 * slot with a flag while AddItem or Clear rework the entries. ListIndex leaves the flag alone, so
 * a selection made in code raises Click too.
 */
#include "DropDownList.h"

#include "ComponentError.h"

DropDownList::DropDownList(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, &DropDownList::onIndexChanged);
}

void DropDownList::AddItem(const QString& text) { AddItem(text, count()); }

void DropDownList::AddItem(const QString& text, int index)
{
    if (index < 0 || index > count())
        throw ComponentError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid argument"));
    // Read before the insert, which can change the selection. With entry 2 selected, inserting at
    // 1 moves it to 3, inserting at 3 leaves it at 2.
    const int selected = currentIndex();
    m_filling = true;
    insertItem(index, text);
    // QComboBox selects the first entry by itself; the list keeps what was selected before.
    setCurrentIndex(selected < 0 ? -1 : (index <= selected ? selected + 1 : selected));
    m_filling = false;
}

void DropDownList::Clear()
{
    m_filling = true;
    clear();
    m_filling = false;
}

void DropDownList::ListIndex(int index)
{
    if (index < -1 || index >= count())
        throw ComponentError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    // Setting the index that is already current changes nothing and raises no Click.
    setCurrentIndex(index);
}

void DropDownList::onIndexChanged()
{
    if (!m_filling)
        Q_EMIT Click();
}
