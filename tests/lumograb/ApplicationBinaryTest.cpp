#include "LumograbProcess.h"

#include <QProcess>
#include <gtest/gtest.h>

#ifdef LUMOSAMPLE_EXECUTABLE
namespace {

struct OptionCase {
    const char* name;
    QStringList arguments;
    // The whole output, or its first line for the usage.
    QString out;
    bool usage;
};

class ApplicationWithoutDisplay : public ::testing::TestWithParam<OptionCase> { };

// The real application, as a terminal without any display starts it: catches --help or --version
// that wait for a GUI platform (Qt aborts without one), an option that a Qt option before it hides,
// and a single-dash Qt option read as a cluster of letters (-stylesheet holds an h).
TEST_P(ApplicationWithoutDisplay, AnswersOnStandardOutputWithStatusZero)
{
    QProcessEnvironment environment = lumograbEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    QProcess application;
    application.setProcessEnvironment(environment);
    application.start(QStringLiteral(LUMOSAMPLE_EXECUTABLE), GetParam().arguments);
    ASSERT_TRUE(application.waitForFinished(60000)) << application.errorString().toStdString();

    const QString out = QString::fromLocal8Bit(application.readAllStandardOutput());
    EXPECT_EQ(application.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(application.exitCode(), 0);
    EXPECT_EQ(QString::fromLocal8Bit(application.readAllStandardError()), QString());
    if (GetParam().usage) {
        EXPECT_EQ(out.section('\n', 0, 0), GetParam().out);
        for (const char* option : { "-h, --help", "--version", "-platform" })
            EXPECT_TRUE(out.contains(QLatin1String(option))) << option << " missing in\n"
                                                             << out.toStdString();
    } else {
        EXPECT_EQ(out, GetParam().out);
    }
}

const QString kUsage = QStringLiteral("Usage: " LUMOSAMPLE_EXECUTABLE " [options]");
const QString kVersion = QStringLiteral("lumosample " LUMO_VERSION "\n");

INSTANTIATE_TEST_SUITE_P(Options, ApplicationWithoutDisplay,
    ::testing::Values(OptionCase { "Help", { "--help" }, kUsage, true },
        OptionCase { "ShortHelp", { "-h" }, kUsage, true },
        OptionCase { "Version", { "--version" }, kVersion, false },
        OptionCase { "VersionAfterQtOptions", { "-platform", "xcb", "-stylesheet", "a.qss", "--version" },
            kVersion, false },
        OptionCase { "HelpAfterQtOptions", { "-display", ":7", "--help" }, kUsage, true }),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
#endif
