#pragma once

#include "ConfigFolder.h"
#include "ImageBuffer.h"
#include "JumpingClock.h"
#include "SimulatedBoard.h"

#include <QStringList>
#include <array>
#include <memory>
#include <vector>

// A board on a fake clock with four image buffers, its reasons collected instead of printed.
struct BoardRig {
    JumpingClock clock;
    SimulatedBoard board { clock };
    std::array<ImageBuffer, 4> images;
    QStringList reasons;
    ConfigFolder folder;

    BoardRig()
    {
        board.setReasonSink([this](const QString& reason) { reasons << reason; });
    }
    // Opens with the given .ini text (frame period 0 unless the text says otherwise) and returns the code.
    int32_t open(const QByteArray& text)
    {
        board.ConfFilePath(folder.write(QStringLiteral("board.ini"), text));
        board.Open();
        return errorCode();
    }
    int32_t errorCode()
    {
        int32_t code = -1;
        board.GetErrorCode(code);
        return code;
    }
    // Binds every image as the application does: SetupImage then AttachImage for channels 0..3.
    void bindAll()
    {
        for (int32_t i = 0; i < 4; ++i) {
            board.SetupImage(i, images[static_cast<size_t>(i)]);
            board.AttachImage(i, images[static_cast<size_t>(i)]);
        }
    }
    int32_t grab()
    {
        board.Grab();
        return errorCode();
    }
    std::array<const ImageFrame*, 4> frames() const
    {
        std::array<const ImageFrame*, 4> result {};
        for (size_t i = 0; i < 4; ++i)
            result[i] = images[i].frame().get();
        return result;
    }
};
