#pragma once

#include "BoardFactory.h"
#include "ImageBuffer.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A board of one factory with the four images of the main window, its reasons collected.
class BoardContractRig {
public:
    explicit BoardContractRig(const BoardFactory& factory)
        : m_factory(factory)
        , board(factory.make())
    {
        board->setReasonSink([this](const QString& reason) { reasons << reason; });
    }

    const BoardFactory& factory() const { return m_factory; }
    // A new file in the rig's folder, so that no Open reads a file another Open read.
    QString write(const QByteArray& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("board%1.ini").arg(m_files++));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }
    int32_t open(const QByteArray& text)
    {
        board->ConfFilePath(write(text));
        board->Open();
        return errorCode();
    }
    int32_t errorCode()
    {
        int32_t code = -1;
        board->GetErrorCode(code);
        return code;
    }
    QString errorReason()
    {
        QString reason = QStringLiteral("stale");
        board->GetErrorReason(reason);
        return reason;
    }
    int32_t grab()
    {
        board->Grab();
        return errorCode();
    }
    // SetupImage then AttachImage for channels 0..3, as the application does.
    void bindAll()
    {
        for (int32_t i = 0; i < 4; ++i) {
            board->SetupImage(i, images[static_cast<size_t>(i)]);
            board->AttachImage(i, images[static_cast<size_t>(i)]);
        }
    }
    std::array<std::shared_ptr<const ImageFrame>, 4> frames() const
    {
        std::array<std::shared_ptr<const ImageFrame>, 4> result;
        for (size_t i = 0; i < 4; ++i)
            result[i] = images[i].frame();
        return result;
    }
    std::string said() const { return reasons.join(QLatin1Char('\n')).toStdString(); }

private:
    const BoardFactory& m_factory;
    QTemporaryDir m_dir;
    int m_files = 0;

public:
    // After the folder and before the board, which holds the images and the sink until it goes.
    QStringList reasons;
    std::array<ImageBuffer, 4> images;
    std::unique_ptr<BoardFrontEnd> board;
};

// The factory's name as a test's row name.
struct FactoryName {
    std::string operator()(const ::testing::TestParamInfo<const BoardFactory*>& info) const
    {
        return info.param->name;
    }
};
