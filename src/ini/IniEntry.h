#pragma once

#include <QString>

// One key=value line of a configuration file, as plain text: section and key lower-cased (names
// are case-insensitive), the value without the blanks around it or a comment after it, and the
// line it stands on (counted from 1) so that every refusal can name it. Nothing is unpacked.
struct IniEntry {
    QString section;
    QString key;
    QString value;
    int line = 0;
};
