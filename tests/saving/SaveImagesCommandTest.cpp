#include "SaveImagesCommand.h"
#include "CallLog.h"
#include "FakeFileAccess.h"
#include "FakeImage.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"

#include <gtest/gtest.h>

namespace {

const QString failureText = QStringLiteral("保存に失敗しました");
const QString failureTitle = QStringLiteral("保存失敗");

// The command with recording fakes that all write into one log.
class SaveRig : public ::testing::Test {
protected:
    CallLog log;
    RecordingSaveDialog dialog { log };
    FakeFileAccess writer { log };
    FakeImage image0 { 0 }, image1 { 1 }, image2 { 2 }, image3 { 3 };
    RecordingMessageBox messageBox { &log };
    SaveImagesCommand command { dialog, writer, { &image0, &image1, &image2, &image3 }, messageBox };

    static QStringList dialogCalls()
    {
        return { QStringLiteral("frmFileSave.strDefaultExtension=bmp"),
            QStringLiteral("frmFileSave.strPattern=*.bmp"), QStringLiteral("frmFileSave.ShowModal"),
            QStringLiteral("frmFileSave.strFilePath") };
    }
    static QStringList writes(const QStringList& paths)
    {
        QStringList calls;
        for (int channel = 0; channel < paths.size(); ++channel) {
            calls << QStringLiteral("LumoFileAccess1.FilePath=") + paths[channel]
                  << QStringLiteral("LumoFileAccess1.SaveImage(LumoImage(%1))").arg(channel);
        }
        return calls;
    }
};

// Catches dialog values set only once, a path set after its save, images saved out of channel
// order or under the wrong channel's name, and a second save that asks or skips.
TEST_F(SaveRig, EveryClickSetsTheDialogAndWritesTheFourChannelsInOrder)
{
    dialog.answer = QStringLiteral("/データ 保存/画像 1.bmp");
    command.cmdSaveImage_Click();
    command.cmdSaveImage_Click();

    const QStringList once = dialogCalls()
        + writes({ QStringLiteral("/データ 保存/0_画像 1.bmp"), QStringLiteral("/データ 保存/1_画像 1.bmp"),
            QStringLiteral("/データ 保存/2_画像 1.bmp"), QStringLiteral("/データ 保存/3_画像 1.bmp") });
    EXPECT_EQ(log.calls(), once + once);
    EXPECT_TRUE(messageBox.shown.isEmpty());
}

// Cancel or the close box gives an empty path: nothing is written and nothing is said.
TEST_F(SaveRig, CancelEndsSilently)
{
    dialog.answer.clear();
    command.cmdSaveImage_Click();
    EXPECT_EQ(log.calls(), dialogCalls());
}

// Catches a failure that goes on with the next channel, a message per remaining channel, the
// wrong wording, title or icon, and the writer's reason lost on the way to the box.
TEST_F(SaveRig, WriterFailureAtChannelTwoStopsWithOneMessage)
{
    dialog.answer = QStringLiteral("/data/a.bmp");
    writer.failAtSave = 2;
    command.cmdSaveImage_Click();

    const QStringList expected = dialogCalls()
        + writes({ QStringLiteral("/data/0_a.bmp"), QStringLiteral("/data/1_a.bmp"),
            QStringLiteral("/data/2_a.bmp") })
        + QStringList { QStringLiteral("MessageBox(") + failureText + QStringLiteral(")") };
    EXPECT_EQ(log.calls(), expected);
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text, failureText);
    EXPECT_EQ(messageBox.shown[0].title, failureTitle);
    EXPECT_EQ(messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messageBox.shown[0].detail, QStringLiteral("Path not found"));
}

class DialogFailure : public SaveRig, public ::testing::WithParamInterface<const char*> { };

// A failing dialog step stops the command before any write and is reported like a failed write,
// rather than escaping to the top-level report.
TEST_P(DialogFailure, StopsBeforeAnyWriteWithTheSaveMessage)
{
    dialog.answer = QStringLiteral("/data/a.bmp");
    dialog.failures.fail(QString::fromLatin1(GetParam()));
    EXPECT_NO_THROW(command.cmdSaveImage_Click());

    EXPECT_TRUE(log.filtered(QStringLiteral("LumoFileAccess1.")).isEmpty());
    ASSERT_EQ(messageBox.shown.size(), 1);
    EXPECT_EQ(messageBox.shown[0].text, failureText);
    EXPECT_EQ(messageBox.shown[0].title, failureTitle);
    EXPECT_EQ(messageBox.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messageBox.shown[0].detail, QString::fromLatin1(GetParam()) + QStringLiteral(" failed"));
}

INSTANTIATE_TEST_SUITE_P(EachStep, DialogFailure,
    ::testing::Values("strDefaultExtension", "strPattern", "ShowModal", "strFilePath"));

} // namespace
