#pragma once

#include <QString>
#include <cstdint>

// Which board a configuration file asks for: [board] backend = simulated (the default) or aravis.
class BackendChoice {
public:
    enum class Backend { Simulated, Aravis };
    struct Result {
        Backend backend = Backend::Simulated;
        int32_t code = 0; // CameraError::UnknownBackend for a word that names no backend
        QString reason;
    };

    // A file that cannot be read goes to the simulated board, which reports why it cannot.
    static Result read(const QString& path);
    // The backend a value of the key names; false for an unknown word.
    static bool fromWord(const QString& word, Backend& backend);
};
