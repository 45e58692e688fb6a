#include "SaveImagesCommand.h"

#include "ChannelPath.h"
#include "ComponentError.h"
#include "ImageSaveDialog.h"
#include "LogCategories.h"
#include "LumoFileAccess.h"
#include "LumoImage.h"
#include "MessageBox.h"

#include <exception>

SaveImagesCommand::SaveImagesCommand(ImageSaveDialog& dialog, LumoFileAccess& writer,
    const std::array<LumoImage*, 4>& images, MessageBox& messageBox)
    : m_dialog(dialog)
    , m_writer(writer)
    , m_images(images)
    , m_messageBox(messageBox)
{
}

void SaveImagesCommand::cmdSaveImage_Click()
{
    QString reason;
    try {
        saveAll();
        return;
    } catch (const ComponentError& error) {
        // The writer's description names the file and gives the system's reason.
        reason = error.detail().isEmpty() ? error.description() : error.detail();
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    }
    qCWarning(lumoSave).noquote() << "Saving the channel images failed:" << reason;
    // Files of earlier channels stay; the operator gets one message however many remain.
    m_messageBox.show(
        QStringLiteral("保存に失敗しました"), QStringLiteral("保存失敗"), MessageIcon::Warning, reason);
}

void SaveImagesCommand::saveAll()
{
    m_dialog.strDefaultExtension(QStringLiteral("bmp"));
    m_dialog.strPattern(QStringLiteral("*.bmp"));
    m_dialog.ShowModal();
    const QString chosenPath = m_dialog.strFilePath();
    if (chosenPath.isEmpty())
        return;
    // The four files as one set, which the writer may sync together.
    m_writer.BeginSet();
    try {
        for (int channel = 0; channel < static_cast<int>(m_images.size()); ++channel) {
            m_writer.FilePath(channelFilePath(chosenPath, channel));
            m_writer.SaveImage(*m_images[static_cast<size_t>(channel)]);
        }
    } catch (...) {
        // The channels saved before the failure are put in place, as each save alone would have
        // left them; the failure shown is the first, so a second one while ending is dropped.
        try {
            m_writer.EndSet();
        } catch (...) {
        }
        throw;
    }
    m_writer.EndSet();
}
