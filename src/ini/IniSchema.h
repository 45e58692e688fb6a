#pragma once

#include "ConfigError.h"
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
// A backend's parser, in outline (SimulatedConfigParser and CameraConfigParser are two):
//   static const IniSchema schema({ "board/backend", "sources/channel0", "timing/wait_us" });
//   IniDocument document;
//   if (const IniRefusal bad = schema.read(path, document); bad.refused())
//       return { {}, bad.code, bad.reason };
//   int64_t waitUs = 1000; // the default, kept when the key is left out
//   IniRefusal bad = document.number(u"timing", u"wait_us", 0, 5000000, waitUs);
//   if (const IniEntry* source = document.find(u"sources", u"channel0"); source && !known(source->value))
//       bad = document.refuse(*source, ConfigError::BadValue, QStringLiteral("[sources] channel0=..."));
// Every value is the plain text of its line: the parser decides what it may be.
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
