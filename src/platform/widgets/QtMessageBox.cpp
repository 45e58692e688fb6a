#include "QtMessageBox.h"

#include <QMessageBox>
#include <QPushButton>

void QtMessageBox::show(const QString& text, const QString& title, MessageIcon icon, const QString& detail)
{
    create(m_parent, text, title, icon, detail)->exec();
}

std::unique_ptr<QMessageBox> QtMessageBox::create(
    QWidget* parent, const QString& text, const QString& title, MessageIcon icon, const QString& detail)
{
    auto box = std::make_unique<QMessageBox>(
        icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text,
        QMessageBox::Ok, parent);
    // The button's text is the application's, not the standard button's, which follows Qt's
    // translation of the interface's language.
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    // Qt adds its "Show Details..." button only for a non-empty detail, so a box without one
    // looks as it always did.
    box->setDetailedText(detail);
    return box;
}
