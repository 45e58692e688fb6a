#pragma once

#include "IniFile.h"
#include "Outcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one reader of board configuration files, for every backend: a strict reader of the syntax
// in docs/board-config.md ("File format"). Values stay plain text; nothing is unpacked, nothing is
// split, nothing is looked up. It reads a file into an IniFile up to the first line it refuses,
// and keeps that refusal, naming the file and the line:
//   101 no path, 102 no such file, 103 not a readable regular file, larger than kMaxBytes
//   (whatever size the file claims) or a read error;
//   104 a line that breaks the syntax (no "=", stray characters, a NUL byte or another control
//   character, a CR without LF, invalid UTF-8, an unclosed or nameless [section]);
//   105 a key=value line before the first [section], and a file of more than kMaxEntries
//   sections and keys.
// A section or key given a second time is kept and marked (names are case-insensitive, so
// [Board] after [board] is a repeat): which sections and keys a file may hold, and that none is
// given twice, its board checks in file order (IniFile::check).
class IniFileReader {
public:
    // The largest file read: far above any real configuration, so that memory stays bounded.
    static constexpr qsizetype kMaxBytes = qsizetype { 1024 } * 1024;
    // The most sections and keys kept: more than any board knows, so that a file with more is
    // refused at the first name its board does not know, and what is kept stays small.
    static constexpr qsizetype kMaxEntries = 1024;

    // Reads the file at path.
    static IniFile read(const QString& path);
    // The same over bytes already read; path only names the file in reasons.
    static IniFile parse(const QString& path, QByteArrayView bytes);
    // The bytes of the file at path: at most the limit is read, one byte more tells an oversized
    // file (a /proc file reports 0 bytes and may hold far more), so memory stays bounded.
    static Outcome load(const QString& path, QByteArray& bytes);
};
