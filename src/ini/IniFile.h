#pragma once

#include "Outcome.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>
#include <cstdint>

// One configuration file as IniFileReader read it: its [section] lines and key=value lines in
// file order, names lower-cased (they are case-insensitive), a repeated section or key marked,
// values as plain text with the line they stand on; and, where the reader stopped before the
// end, why. Nothing is unpacked, split or looked up.
//
// A backend's parser first checks the file against the keys it knows, then reads its values:
//   if (Outcome bad = file.check(keys()); bad.failed())   // keys(): { "board/width", ... }
//       return bad;
//   Outcome bad;
//   int32_t width = 640; // the default, kept when the key is left out
//   if (!file.number(u"board", u"width", 1, 8192, width, bad))
//       return bad;
// and turns a value it does not take into a refusal that names the line with refuse().
class IniFile {
public:
    // A line that says something: a [section] line (its key empty) or a key=value line.
    struct Entry {
        QString section;
        QString key;
        QString value;
        int line = 0; // counted from 1
        // For a section or key given a second time, the line of the first; else 0.
        int firstLine = 0;
    };

    IniFile() = default;
    IniFile(QString path, QList<Entry> entries, Outcome readRefusal = {});

    const QString& path() const { return m_path; }
    // The absolute folder of the file: relative file names in its values are taken from there.
    QString folder() const;
    const QList<Entry>& entries() const { return m_entries; }
    // Why the reader stopped before the end (codes 101..105), or nothing for a file read whole.
    const Outcome& readRefusal() const { return m_readRefusal; }
    // The first entry of [section] key (both lower case), or nullptr when the file leaves it out.
    const Entry* find(QStringView section, QStringView key) const;

    // The file as the file of a board that knows these "section/key" names (lower case): the
    // first section or key in file order that it does not know (105, an empty section too) or
    // that is given a second time (104) is refused, else the reader's own refusal stands.
    Outcome check(const QSet<QString>& known) const;

    // Reads [section] key as a plain decimal number in low..high into value; a key left out keeps
    // value. Plain decimal is an optional "-" and the digits 0-9, nothing else (code 106); a
    // number outside the range, with however many digits, is code 107. False with the refusal
    // in refusal.
    template <typename Int>
    bool number(
        QStringView section, QStringView key, int64_t low, int64_t high, Int& value, Outcome& refusal) const
    {
        int64_t read = value;
        refusal = number(section, key, low, high, read);
        if (refusal.failed())
            return false;
        value = static_cast<Int>(read);
        return true;
    }
    // The same within a range that has a low and a high end (BoardLimits::Range).
    template <typename Range, typename Int>
    bool number(QStringView section, QStringView key, const Range& range, Int& value, Outcome& refusal) const
    {
        return number(section, key, range.low, range.high, value, refusal);
    }

    // The refusal of one line ("<path> line <n>: <what>").
    Outcome refuse(const Entry& entry, int32_t code, const QString& what) const
    {
        return refuseLine(entry.line, code, what);
    }
    Outcome refuseLine(int line, int32_t code, const QString& what) const;
    // The refusal of the whole file ("<what>: <path>").
    Outcome refuseFile(int32_t code, const QString& what) const;
    // A value or line as it may appear in a reason: at most 40 characters, so that a 1 MiB line
    // never becomes a 1 MiB message.
    static QString excerpt(QStringView text);

private:
    Outcome number(QStringView section, QStringView key, int64_t low, int64_t high, int64_t& value) const;

    QString m_path;
    QList<Entry> m_entries;
    Outcome m_readRefusal;
};
