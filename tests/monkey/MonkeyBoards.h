#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The configuration files an operator may pick: the shipped samples that open quickly, and small
// boards written here with grab faults, failing operations and other troubles.
class MonkeyBoards {
public:
    struct Board {
        QString path;
        // The file makes an operation throw while the board is open.
        bool failsOperations = false;
    };

    MonkeyBoards();

    const QList<Board>& boards() const { return m_boards; }
    bool failsOperations(const QString& path) const;

private:
    void write(const QString& name, const QString& text, bool failsOperations);

    QTemporaryDir m_dir;
    QList<Board> m_boards;
};
