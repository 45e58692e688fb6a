#pragma once

#include <array>

class ImageSaveDialog;
class LumoFileAccess;
class LumoImage;
class MessageBox;

// The save button: asks the save dialog for a path and writes image i as "<folder>i_<name>".
class SaveImagesCommand {
public:
    SaveImagesCommand(ImageSaveDialog& dialog, LumoFileAccess& writer,
        const std::array<LumoImage*, 4>& images, MessageBox& messageBox);

    void cmdSaveImage_Click();

private:
    // Every step of the command; a failing one throws and stops the rest.
    void saveAll();

    ImageSaveDialog& m_dialog;
    LumoFileAccess& m_writer;
    std::array<LumoImage*, 4> m_images;
    MessageBox& m_messageBox;
};
