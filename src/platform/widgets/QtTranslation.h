#pragma once

#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

// Qt's own texts in the interface's language: what Qt makes itself, such as a message box's
// "Show Details..." button and the context menu of a line edit, from Qt's translation
// qtbase_<language>.qm (Debian qt6-translations-l10n). The application's own texts are not Qt's
// and stay as written. Without the file Qt's texts stay English and nothing fails. Installed in
// the application, which must exist, while the object lives; made before the first window, since
// widgets that exist already retranslate Qt's texts over any the application set.
class QtTranslation {
public:
    explicit QtTranslation(
        const QLocale& language, const QString& folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Whether Qt's texts are translated: the file was found, loaded and installed.
    bool isInstalled() const { return m_installed; }

private:
    QTranslator m_translator;
    bool m_installed = false;
};
