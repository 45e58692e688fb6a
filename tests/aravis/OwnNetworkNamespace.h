#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <sched.h>
#include <thread>

// Runs a test body on a thread of its own inside a new network namespace, set up by `ip`
// commands, so that a test can make network interfaces without touching the machine's. The
// thread's namespace is its own: sockets made there, and threads started from there (Aravis'
// stream and heartbeat threads, the fake camera's), live in it.
class OwnNetworkNamespace {
public:
    // Empty when the body ran; otherwise why the namespace could not be made (the test skips).
    static QString run(const QStringList& setup, const std::function<void()>& body)
    {
        QString refused;
        std::thread thread([&] {
            if (unshare(CLONE_NEWNET) != 0) {
                refused = QStringLiteral("no network namespace of our own (unshare: %1)").arg(errno);
                return;
            }
            for (const QString& command : setup) {
                if (std::system(("ip " + command + " 2>/dev/null").toUtf8().constData()) != 0) {
                    refused = QStringLiteral("'ip %1' failed in the test's namespace").arg(command);
                    return;
                }
            }
            body();
        });
        thread.join();
        return refused;
    }
};
