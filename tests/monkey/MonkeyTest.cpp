#include "MonkeyOperator.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// CI runs one fixed seed; LUMO_MONKEY_SEED and LUMO_MONKEY_ACTIONS run others and longer.
uint32_t seed()
{
    bool ok = false;
    const uint32_t value = qEnvironmentVariable("LUMO_MONKEY_SEED").toUInt(&ok);
    return ok ? value : 20261222u;
}

int actions()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("LUMO_MONKEY_ACTIONS", &ok);
    return ok && value > 0 ? value : 5000;
}

// The last actions for the failure message; the whole list goes to a file named in it.
QString actionReport(uint32_t seed, const QStringList& done)
{
    const QString path = QDir::temp().filePath(QStringLiteral("lumo-monkey-%1.txt").arg(seed));
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(done.join(u'\n').toUtf8() + '\n') > 0;
    const qsizetype shown = std::min<qsizetype>(done.size(), 60);
    return QStringLiteral("every action: %1\n... %2 earlier actions\n")
               .arg(written ? path : QStringLiteral("(not written)"))
               .arg(done.size() - shown)
        + done.mid(done.size() - shown).join(u'\n');
}

// Thousands of random operator actions on the real window and board: every button, list entry,
// slider move, resize and minimize, both dialogs answered at random, reselection of sample and
// faulty configurations; after each action the gating state, the freerun switch, the timer and
// the grid layout must agree, and no failure may reach the top-level report unless the
// configuration in force asks operations to fail.
TEST(OperatorMonkey, RandomActionsKeepEveryInvariant)
{
    const uint32_t chosen = seed();
    MonkeyOperator monkey(chosen);
    QStringList done { monkey.start() };
    const int count = actions();
    for (int i = 0; i <= count; ++i) {
        const QString problem = monkey.violation();
        if (!problem.isEmpty()) {
            FAIL() << "seed " << chosen << " (LUMO_MONKEY_SEED=" << chosen << "), after action "
                   << done.size() << ": " << problem.toStdString() << "\nactions:\n"
                   << actionReport(chosen, done).toStdString();
        }
        done.append(i < count ? monkey.act() : monkey.close());
    }
    std::printf("seed %u: %d actions, %d ticks delivered, %d messages, %d reports of injected failures\n",
        chosen, count, monkey.ticksDelivered(), monkey.messagesShown(), monkey.injectedReports());
    // A run this long that never reaches freerun or an injected failure tests too little.
    if (count >= 1000) {
        EXPECT_GT(monkey.ticksDelivered(), 0) << "freerun never ran";
        EXPECT_GT(monkey.injectedReports(), 0) << "no failing operation was ever reached";
    }
    const QString problem = monkey.violation();
    EXPECT_TRUE(problem.isEmpty()) << "seed " << chosen << " on closing: " << problem.toStdString();
}

} // namespace
