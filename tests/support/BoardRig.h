#pragma once

#include "BoardFrontEnd.h"
#include "ConfigFolder.h"
#include "ImageBuffer.h"

#include <QStringList>
#include <array>
#include <memory>
#include <string>

// The one rig of every board's tests (header only, for the tests that link a board and
// lumo_imaging): a board with the four images of the main window, its reasons collected instead
// of logged, and a folder of its own for the files it opens and the images they name.
class BoardRig {
public:
    explicit BoardRig(std::unique_ptr<BoardFrontEnd> made)
        : m_board(std::move(made))
        , board(*m_board)
    {
        board.setReasonSink([this](const QString& reason) { reasons << reason; });
    }
    BoardRig(const BoardRig&) = delete;
    BoardRig& operator=(const BoardRig&) = delete;

    // Before the board, which holds the images and the sink until it goes.
    QStringList reasons;
    std::array<ImageBuffer, 4> images;
    ConfigFolder folder;

private:
    std::unique_ptr<BoardFrontEnd> m_board;

public:
    BoardFrontEnd& board;

    // A new file in the folder each time (board1.ini, board2.ini, ...), so that no Open reads a
    // file another Open read.
    QString write(const QByteArray& text)
    {
        return folder.write(QStringLiteral("board%1.ini").arg(++m_files), text);
    }
    // Opens the board with a file of this text; the code.
    int32_t open(const QByteArray& text) { return openFile(write(text)); }
    int32_t openFile(const QString& path)
    {
        board.ConfFilePath(path);
        board.Open();
        return errorCode();
    }
    int32_t errorCode()
    {
        int32_t code = -1;
        board.GetErrorCode(code);
        return code;
    }
    QString errorReason()
    {
        QString reason = QStringLiteral("stale");
        board.GetErrorReason(reason);
        return reason;
    }
    int32_t grab()
    {
        board.Grab();
        return errorCode();
    }
    // A grab of one channel (mode 1) or of the pair that starts at it (mode 2).
    int32_t grab(int32_t channelMode, int32_t channel)
    {
        board.SetChannelMode(channelMode);
        board.SelectChannel(channel);
        return grab();
    }
    // SetupImage then AttachImage for channels 0..3, as the application does.
    void bindAll()
    {
        for (int32_t i = 0; i < 4; ++i) {
            board.SetupImage(i, images[static_cast<size_t>(i)]);
            board.AttachImage(i, images[static_cast<size_t>(i)]);
        }
    }
    std::shared_ptr<const ImageFrame> frame(int channel) const
    {
        return images[static_cast<size_t>(channel)].frame();
    }
    std::array<std::shared_ptr<const ImageFrame>, 4> frames() const
    {
        return { frame(0), frame(1), frame(2), frame(3) };
    }
    // Every reason the board gave, one per line, for a failed expectation's message.
    std::string said() const { return reasons.join(QLatin1Char('\n')).toStdString(); }

private:
    int m_files = 0;
};
