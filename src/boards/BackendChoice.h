#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Which board a configuration file asks for: [board] backend, one word from the table in
// BackendChoice.cpp (simulated, the default when the key is left out, aravis or gstreamer).
class BackendChoice {
public:
    enum class Backend { Simulated, Aravis, GStreamer };
    struct Result {
        Backend backend = Backend::Simulated;
        int32_t code = 0; // ChoiceError::UnknownBackend for a value that names no backend
        QString reason;
    };

    // Reads the file with the one configuration reader up to [board] backend. A file that cannot
    // be read or breaks the syntax before it goes to the simulated board, which reads it whole and
    // reports why (the same code and reason).
    static Result read(const QString& path);
    // The backend a value of the key names (case-insensitive); false for anything else.
    static bool fromWord(const QString& word, Backend& backend);
    // The words fromWord knows, in table order.
    static QStringList words();
};
