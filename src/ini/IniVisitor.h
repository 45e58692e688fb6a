#pragma once

#include "IniEntry.h"
#include "IniRefusal.h"

#include <QString>

// What IniFileReader hands each [section] line and key=value entry to, in file order. A backend's
// parser either implements it (to stop early or to see every line as it comes) or, as most do,
// lets IniSchema collect the entries into an IniDocument.
//
// A refusal returned here stops the reading with it; its reason says only what is wrong
// ("unknown key widht in [board]"): the reader puts the file and the line in front.
class IniVisitor {
public:
    virtual ~IniVisitor() = default;

    // A [section] line; the name is lower-cased.
    virtual IniRefusal section(const QString& name, int line) = 0;
    // A key=value line inside a section.
    virtual IniRefusal entry(const IniEntry& entry) = 0;
    // True once the visitor has all it needs: the rest of the file is then not looked at (and
    // its mistakes are left to the backend's parser, which reads the whole file).
    virtual bool done() const { return false; }
};
