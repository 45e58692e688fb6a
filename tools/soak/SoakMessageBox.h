#pragma once

#include "MessageBox.h"

// Writes every message to standard error and counts them; a soak has no operator to close them.
class SoakMessageBox : public MessageBox {
public:
    using MessageBox::show;
    void show(const QString& text, const QString& title, MessageIcon icon, const QString& detail) override;
    int count() const { return m_count; }

private:
    int m_count = 0;
};
