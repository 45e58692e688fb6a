/*
 * Passes valueChanged on as Scroll unless a flag marks the change as made by Value(). setValue()
 * emits before it returns, so the flag is still set when the slot runs.
 */
#include "ScrollSlider.h"

#include "ComponentError.h"

ScrollSlider::ScrollSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_settingInCode)
            Q_EMIT Scroll();
    });
}

void ScrollSlider::Value(int newValue)
{
    if (newValue < minimum() || newValue > maximum())
        throw ComponentError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_settingInCode = true;
    setValue(newValue);
    m_settingInCode = false;
}
