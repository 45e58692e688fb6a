#pragma once

#include <QSlider>

// A horizontal slider whose Scroll is raised only for the operator's moves (drag, track click,
// keys); a value set in code raises nothing and one outside the range is refused.
class ScrollSlider : public QSlider {
    Q_OBJECT
public:
    explicit ScrollSlider(QWidget* parent = nullptr);

    int Value() const { return value(); }
    // Fails with "invalid property value", keeping the old value, outside Min..Max.
    void Value(int value);

Q_SIGNALS:
    void Scroll();

private:
    bool m_settingInCode = false;
};
