#include "QtTranslation.h"

#include <QCoreApplication>

QtTranslation::QtTranslation(const QLocale& language, const QString& folder)
{
    // Tries qtbase_ja_JP.qm, then qtbase_ja.qm, for each of the language's names.
    m_installed = m_translator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"), folder)
        && QCoreApplication::installTranslator(&m_translator);
}

QtTranslation::~QtTranslation()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}
