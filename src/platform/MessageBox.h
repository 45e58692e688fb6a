#pragma once

#include <QString>

enum class MessageIcon { None, Warning };

// A modal message box with the OK button alone; returns once the operator has closed it.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // detail is the reason in words behind the text (which channel or file, what happened), shown
    // behind the box's details button; an empty detail shows no button.
    virtual void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) = 0;
    // A box whose text says all there is.
    void show(const QString& text, const QString& title, MessageIcon icon)
    {
        show(text, title, icon, QString());
    }
};
