#pragma once

#include "IniDocument.h"
#include "IniRefusal.h"

#include <QByteArrayView>
#include <QSet>
#include <QString>
#include <QStringList>

// The sections and keys one backend's configuration file may hold. Reading a file through it
// gives the IniDocument of its entries, or refuses (naming the file and the line): 105 for a
// section or key it does not know (an empty unknown section too), 104 for a section or key given
// twice (names are case-insensitive, so [Board] after [board] is a repeat), besides every
// refusal of IniFileReader. A document therefore holds at most one entry per known key.
//
// A backend lists its names once, e.g. IniSchema({ "board/backend", "sources/channel0" }).
class IniSchema {
public:
    // "section/key" pairs, lower case.
    explicit IniSchema(const QStringList& sectionKeys);

    IniRefusal read(const QString& path, IniDocument& document) const;
    // The same over bytes already read; path names the file in reasons (and is the document's path).
    IniRefusal parse(const QString& path, QByteArrayView bytes, IniDocument& document) const;

    bool knowsSection(const QString& section) const { return m_sections.contains(section); }
    bool knowsKey(const QString& section, const QString& key) const;

private:
    QSet<QString> m_sections;
    QSet<QString> m_keys;
};
