#pragma once

#include <QString>

enum class MessageIcon { None, Warning };

// A modal message box with the OK button alone; returns once the operator has closed it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void show(const QString& text, const QString& title, MessageIcon icon) = 0;
};
