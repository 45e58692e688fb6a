#pragma once

#include "MessageBox.h"

class QWidget;

// MessageBox on QMessageBox, modal to the whole application.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    void show(const QString& text, const QString& title, MessageIcon icon) override;

private:
    QWidget* m_parent;
};
