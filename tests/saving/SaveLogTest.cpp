#include "CallLog.h"
#include "FakeFileAccess.h"
#include "FakeImage.h"
#include "RecordingMessageBox.h"
#include "RecordingSaveDialog.h"
#include "SaveImagesCommand.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace {

struct Logged {
    QString category;
    QString message;
};

QList<Logged>* g_logged = nullptr;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (g_logged)
        g_logged->append({ QString::fromLatin1(context.category), message });
}

// Catches a save failure that reaches the operator's box but not the log, where it would outlive
// the box (the journal of a session started from the launcher).
TEST(SaveLog, AFailedSaveIsLoggedWithItsReasonInLumoSave)
{
    CallLog log;
    RecordingSaveDialog dialog { log };
    FakeFileAccess writer { log };
    FakeImage image0 { 0 }, image1 { 1 }, image2 { 2 }, image3 { 3 };
    RecordingMessageBox messageBox;
    SaveImagesCommand command { dialog, writer, { &image0, &image1, &image2, &image3 }, messageBox };
    dialog.answer = QStringLiteral("/data/a.bmp");
    writer.failAtSave = 1;

    QList<Logged> logged;
    g_logged = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    command.cmdSaveImage_Click();
    qInstallMessageHandler(previous);
    g_logged = nullptr;

    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].category, QStringLiteral("lumo.save"));
    EXPECT_TRUE(logged[0].message.contains(QStringLiteral("Path not found")))
        << logged[0].message.toStdString();
}

} // namespace
