#pragma once

#include "MessageBox.h"

#include <memory>

class QMessageBox;
class QWidget;

// MessageBox on QMessageBox, modal to the whole application.
class QtMessageBox : public MessageBox {
public:
    explicit QtMessageBox(QWidget* parent = nullptr)
        : m_parent(parent)
    {
    }
    using MessageBox::show;
    void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) override;

    // The box show() runs, apart so that tests can read what the operator would see.
    static std::unique_ptr<QMessageBox> create(
        QWidget* parent, const QString& text, const QString& title, MessageIcon icon, const QString& detail);

private:
    QWidget* m_parent;
};
