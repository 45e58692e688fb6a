#pragma once

#include "IniEntry.h"
#include "IniRefusal.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

// The entries of one configuration file that its backend's schema knows, in file order, each key
// at most once (IniSchema::read builds it), with the checks every backend's values share.
// A backend's parser looks its keys up with find() and turns a mistake into a refusal that names
// the file and the line with refuse() or number().
class IniDocument {
public:
    IniDocument() = default;
    IniDocument(QString path, QList<IniEntry> entries);

    const QString& path() const { return m_path; }
    const QList<IniEntry>& entries() const { return m_entries; }
    // The entry of [section] key (both lower case), or nullptr when the file leaves it out.
    const IniEntry* find(QStringView section, QStringView key) const;

    IniRefusal refuse(const IniEntry& entry, int32_t code, const QString& what) const;
    // Reads [section] key as a plain decimal number in low..high into value; a key left out keeps
    // value. Plain decimal is an optional "-" and the digits 0-9, nothing else (code 106); a
    // number outside the range, with however many digits, is code 107.
    IniRefusal number(QStringView section, QStringView key, int64_t low, int64_t high, int64_t& value) const;

private:
    QString m_path;
    QList<IniEntry> m_entries;
};
