#pragma once

#include "IniRefusal.h"
#include "IniVisitor.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The one reader of board configuration files, for every backend: a strict, streaming reader of
// the syntax in docs/board-config.md ("File format"). Values stay plain text; nothing is unpacked,
// nothing is split, nothing is looked up. It refuses, naming the file and the line:
//   101 no path, 102 no such file, 103 not a readable regular file, larger than
//   kMaxBytes (whatever size the file claims) or a read error;
//   104 a line that breaks the syntax (no "=", stray characters, a NUL byte or another control
//   character, a CR without LF, invalid UTF-8, an unclosed or nameless [section]);
//   105 a key=value line before the first [section].
// Which sections and keys a file may hold is the caller's: see IniSchema.
//
// A backend's parser reads its file with IniSchema::read (an IniDocument of its known entries)
// and checks the values with IniDocument::number and its own words; one that only looks for one
// value (BackendChoice) passes its own IniVisitor to read().
class IniFileReader {
public:
    // The largest file read: far above any real configuration, so that memory stays bounded.
    static constexpr qsizetype kMaxBytes = qsizetype { 1024 } * 1024;

    // Reads the file at path and hands every section line and entry to visitor in file order.
    static IniRefusal read(const QString& path, IniVisitor& visitor);
    // The same over bytes already read; path only names the file in reasons.
    static IniRefusal parse(const QString& path, QByteArrayView bytes, IniVisitor& visitor);
    // The bytes of the file at path: at most the limit is read, one byte more tells an oversized
    // file (a /proc file reports 0 bytes and may hold far more), so memory stays bounded.
    static IniRefusal load(const QString& path, QByteArray& bytes);
};
