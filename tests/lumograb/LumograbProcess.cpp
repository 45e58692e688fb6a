/*
 * Runs the lumograb executable for the tests and gathers what it leaves behind. A run writes its
 * configuration to disk, starts the process with that path as first argument, waits for its end
 * and returns exit code and both outputs. Sidecars are read separately, after the run.
 */
#include "LumograbProcess.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QString writeConfig(const QTemporaryDir& folder, const QByteArray& ini)
{
    QString config = folder.filePath(QStringLiteral("board.ini"));
    QFile file(config);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ini);
    // Leaving the function destroys the QFile, which flushes and closes it, so the program started
    // next reads the complete text.
    return config;
}

QProcessEnvironment lumograbEnvironment()
{
    // As an operator runs a sanitized build: without the tests' leak suppressions, so that the
    // program's own defaults (src/sanitizer) are what keeps GLib's one-time leaks from its status.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LSAN_OPTIONS"));
    return environment;
}

Finished runLumograb(
    const QTemporaryDir& folder, const QByteArray& ini, QStringList arguments, const QString& outFile)
{
    QProcess process;
    arguments.prepend(writeConfig(folder, ini));
    // With a file set, QProcess captures no standard output, so the returned out is empty.
    if (!outFile.isEmpty())
        process.setStandardOutputFile(outFile);
    process.setProcessEnvironment(lumograbEnvironment());
    process.start(QStringLiteral(LUMOGRAB_EXECUTABLE), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "lumograb crashed";
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

QList<QJsonObject> sidecarLines(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> lines;
    // A missing file fails nothing here; callers notice by the list's size.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.isEmpty() || content.endsWith('\n')) << "the last line is cut short";
    // "a\nb\n" splits into "a", "b" and an empty piece, which is skipped.
    for (const QByteArray& line : content.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        lines.append(document.object());
    }
    return lines;
}
