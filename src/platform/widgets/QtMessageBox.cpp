#include "QtMessageBox.h"

#include <QMessageBox>

void QtMessageBox::show(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text,
        QMessageBox::Ok, m_parent);
    box.exec();
}
