#include "QtTranslation.h"
#include "QtMessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QLocale kJapanese(QLocale::Japanese, QLocale::Japan);

// The save failure's box, as the application shows it: with a detail, so Qt adds its own button.
std::unique_ptr<QMessageBox> saveFailureBox()
{
    return QtMessageBox::create(nullptr, QStringLiteral("保存に失敗しました"), QStringLiteral("保存失敗"),
        MessageIcon::Warning, QStringLiteral("0_a.bmp: No space left on device"));
}

QAbstractButton* detailsButton(const QMessageBox& box)
{
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole)
            return button;
    return nullptr;
}

// Catches Qt's own texts left in English under the Japanese interface, and Qt's translation
// reaching the texts the application gives its boxes (the text, the title and the OK button).
TEST(QtTranslation, TranslatesQtsOwnButtonsAndLeavesTheApplicationsTexts)
{
    QTranslator reference;
    ASSERT_TRUE(reference.load(kJapanese, QStringLiteral("qtbase"), QStringLiteral("_"),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        << "qtbase_ja.qm is missing (Debian qt6-translations-l10n, tools/setup.sh installs it)";
    const QString show = reference.translate("QMessageBox", "Show Details...");
    const QString hide = reference.translate("QMessageBox", "Hide Details...");
    ASSERT_FALSE(show.isEmpty());
    ASSERT_NE(show, QStringLiteral("Show Details..."));

    {
        const QtTranslation japanese(kJapanese);
        ASSERT_TRUE(japanese.isInstalled());
        const auto box = saveFailureBox();
        EXPECT_EQ(box->text(), QStringLiteral("保存に失敗しました"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("保存失敗"));
        EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
        QAbstractButton* details = detailsButton(*box);
        ASSERT_NE(details, nullptr);
        EXPECT_EQ(details->text(), show);
        // Qt renames the button when it opens the details.
        details->click();
        EXPECT_EQ(details->text(), hide);
    }
    // Removed with the object: boxes made afterwards are Qt's English again.
    const auto after = saveFailureBox();
    EXPECT_EQ(detailsButton(*after)->text(), QStringLiteral("Show Details..."));
}

// Without Qt's translation (not installed, or no file for the language) the boxes keep Qt's
// English and the application goes on.
TEST(QtTranslation, WithoutTheFileQtsTextsStayEnglish)
{
    const QTemporaryDir empty;
    const QtTranslation missing(kJapanese, empty.path());
    EXPECT_FALSE(missing.isInstalled());
    const auto box = saveFailureBox();
    EXPECT_EQ(detailsButton(*box)->text(), QStringLiteral("Show Details..."));
    EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
}

} // namespace
