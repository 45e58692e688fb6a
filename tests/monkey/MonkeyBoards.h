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
        // The error number of the operation that the file makes throw; 0 for none.
        int failNumber = 0;
    };

    MonkeyBoards();

    const QList<Board>& boards() const { return m_boards; }
    int failNumber(const QString& path) const;

private:
    void write(const QString& name, const QString& text, int failNumber = 0);

    QTemporaryDir m_dir;
    QList<Board> m_boards;
};
