#pragma once

#include "BackendTable.h"
#include "BoardBackend.h"

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

// The backend the configuration file names, chosen at every Open: [board] backend is a word of
// the table, whose backend is made on first use and kept for the next Open that names it. Every
// other call goes to the backend of the last Open; a file that names no backend of the table
// fails its Open with code 124.
class BackendChoice : public BoardBackend {
public:
    explicit BackendChoice(BackendTable table);
    ~BackendChoice() override;
    BackendChoice(const BackendChoice&) = delete;
    BackendChoice& operator=(const BackendChoice&) = delete;

    // The row of the table the file names in [board] backend: the first row when the file leaves
    // the key out, also when the reader stopped before it (that backend then reports why); code
    // 124, naming the line and the words there are, for any other value.
    static Outcome choose(const IniFile& file, const BackendTable& table, size_t& row);

    // The word of the backend that took the last Open; empty before, and after a file that named
    // no backend.
    QString word() const;

    Outcome open(const IniFile& file, BoardDescription& description) override;
    void close() override;
    QSize frameSize(int channel) const override;
    QString source(int channel) const override;
    ChannelHealth health(int channel) const override;
    Outcome apply(BoardSetting changed, const BoardSettings& settings) override;
    Outcome capture(const std::vector<int>& channels, const BoardSettings& settings,
        std::vector<CapturedFrame>& frames) override;
    int64_t grabBoundUs(const BoardSettings& settings) const override;
    void beforeCall(const char* operation, bool open) override;

private:
    BackendTable m_table;
    // One per row, made when a file first names it.
    std::vector<std::unique_ptr<BoardBackend>> m_made;
    BoardBackend* m_current = nullptr;
    size_t m_row = 0;
};
