#pragma once

#include <QString>
#include <QStringList>

// Which elements a source description may name, and which of their properties that take text, a
// structure or an object it may set (docs/board-config.md, "What a description may hold"). The
// rule is an allow-list: an element reads, receives, depayloads, parses, decodes, demuxes,
// converts, scales, crops, deinterlaces, rate-adapts or queues video, or it is not named.
class ElementRules {
public:
    struct Rule {
        // Properties of text, structure or object type the description may set ("location").
        QStringList settable;
        // Properties of plain type (numbers, switches, choices) that must keep their default,
        // because they make the element write, send or use what is not its own
        // (rtspsrc's back channel).
        QStringList fixed;
        // True for an element that reads a file named by `location`.
        bool readsFile = false;
        // For an element that waits for connections or datagrams: the property naming the
        // address it binds to, which must be given and must not be every interface.
        QString listensOn;
        // True for a bin whose own internals may hold more than its description says (rtspsrc's
        // RTP session, with its UDP receiver reports); what it adds is checked by its own rule.
        bool ownInternals = false;
    };

    // The rule of a factory a description may name, or a bin of it may add while it runs (the
    // parsers and decoders of decodebin); null when it may not. Named factories and the classes of
    // decoders, demuxers, parsers and depayloaders pass; the class is known only for an
    // installed factory. The rule stays valid for the program's life.
    static const Rule* find(const QString& factory, const QString& klass);
    // Lets a description name one of the program's own elements (registered in this process).
    static void admitOwn(const QString& factory, const Rule& rule);
    // The factories named in the list, for the documentation and its test.
    static QStringList named();
};
