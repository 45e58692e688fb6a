#pragma once

#include "IniDocument.h"
#include "IniRefusal.h"
#include "IniSchema.h"

#include <QString>
#include <QStringView>
#include <cstdint>

// What the parser of every backend's file shares: the document, the first refusal kept as the
// parse's code and reason, and numbers read into integer fields of any width. A parser derives
// from it privately and adds its own sections' checks.
class IniValueReader {
protected:
    IniValueReader(const IniDocument& document, int32_t& code, QString& reason)
        : m_document(document)
        , m_code(code)
        , m_reason(reason)
    {
    }

    // True when refusal refuses nothing; otherwise keeps it as the parse's outcome and is false.
    bool fail(const IniRefusal& refusal)
    {
        if (!refusal.refused())
            return true;
        m_code = refusal.code;
        m_reason = refusal.reason;
        return false;
    }
    bool fail(int32_t code, const QString& reason) { return fail(IniRefusal { code, reason }); }

    // [section] key as a plain decimal number in low..high (IniDocument::number) into target.
    template <typename Int>
    bool intKey(QStringView section, QStringView key, int64_t low, int64_t high, Int& target)
    {
        int64_t value = target;
        if (!fail(m_document.number(section, key, low, high, value)))
            return false;
        target = static_cast<Int>(value);
        return true;
    }

    const IniDocument& m_document;

private:
    int32_t& m_code;
    QString& m_reason;
};

// Reads path with Parser::schema() and hands the document to Parser::parse; a file the schema
// refuses gives that refusal's code and reason with a default configuration.
template <typename Parser> typename Parser::Result parseIniFile(const QString& path)
{
    IniDocument document;
    if (const IniRefusal refusal = Parser::schema().read(path, document); refusal.refused()) {
        typename Parser::Result result;
        result.code = refusal.code;
        result.reason = refusal.reason;
        return result;
    }
    return Parser::parse(document);
}
