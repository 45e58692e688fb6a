#pragma once

#include <QString>

// A failed system call on one of the series' files, as the ComponentError the run reports: the
// error number that fits the system's code (a full disk, no permission, ...) and a description
// with the system's reason in words, "What (No space left on device): path". systemError is the
// errno read right after the failing call.
[[noreturn]] void throwSystemFailure(const QString& what, int systemError, const QString& path);

// What the system says of the code, in words.
QString systemReason(int systemError);
