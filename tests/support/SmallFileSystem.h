#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// A real, small file system for the tests of full disks, read-only and vanished folders: a tmpfs
// mounted in a mount namespace of the test's own, so that nothing outside the test sees it and
// runs on one machine never meet. Made with unshare(1) where the test may (root, or unprivileged
// user namespaces); otherwise a test says why it is skipped.
//
// Two ways to use it:
// - a program: `wrapped(folder, bytes, program, arguments)` is the command line that mounts a tmpfs
//   of that size on the folder and then runs the program in the same namespace;
// - the test's own body: `runHere(bytes)` re-runs the current test in a child of the test binary,
//   inside a namespace with a tmpfs of that size on `folder()`; it returns true in that child (run
//   the body there) and false in the parent, which has then checked the child's result.
class SmallFileSystem {
public:
    // Whether this machine lets a test make one; why not when it does not.
    static bool available(QString& whyNot);

    static QStringList wrapped(
        const QString& folder, int64_t bytes, const QString& program, const QStringList& arguments);

    static bool runHere(int64_t bytes);
    // The mounted folder, in the child that runHere started; empty elsewhere.
    static QString folder();
};
