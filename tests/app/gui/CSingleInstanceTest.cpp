#include "app/gui/CSingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <sys/stat.h>

#include "support/TestPaths.h"

namespace varnel {
namespace {

TEST(CSingleInstance, ALaterStartAsksTheFirstToTheFrontAndEnds)
{
    test::CTempDir dir;
    const QString path = QString::fromStdString(dir.File("instance"));
    CSingleInstance first(path);
    QSignalSpy activations(&first, &CSingleInstance::ActivationRequested);
    EXPECT_FALSE(first.AnotherInstanceRuns());

    CSingleInstance second(path);
    EXPECT_TRUE(second.AnotherInstanceRuns());
    EXPECT_TRUE(activations.count() == 1 || activations.wait(2000));
    EXPECT_EQ(activations.count(), 1);
}

TEST(CSingleInstance, ASocketLeftByADeadInstanceIsTakenOver)
{
    test::CTempDir dir;
    const QString path = QString::fromStdString(dir.File("instance"));
    std::ofstream(path.toStdString()) << "left over";
    CSingleInstance instance(path);
    EXPECT_FALSE(instance.AnotherInstanceRuns());
    QLocalSocket socket;
    socket.connectToServer(path);
    EXPECT_TRUE(socket.waitForConnected(2000)) << "it listens in the old one's place";
}

// The application itself, started twice for one user (its own runtime and
// settings folders, no drivers).
class CTwoProcesses : public ::testing::Test {
protected:
    CTwoProcesses()
    {
        ::chmod(dir.Path().c_str(), 0700);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(dir.Path()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.File("config")));
        env.insert(QStringLiteral("VARNEL_DRIVER_DIR"), QString());
        for (QProcess* process : {&first, &second, &third})
            process->setProcessEnvironment(env);
    }
    ~CTwoProcesses() override
    {
        for (QProcess* process : {&first, &second, &third}) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool WaitForSocket()
    {
        for (int i = 0; i < 300; ++i) {
            QLocalSocket probe;
            probe.connectToServer(socketPath);
            if (probe.waitForConnected(100))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

    test::CTempDir dir;
    QString socketPath = QString::fromStdString(dir.File("varnel-instance"));
    QProcess first, second, third;
};

TEST_F(CTwoProcesses, TheSecondStartEndsAtOnceWhileTheFirstRunsOn)
{
    first.start(QStringLiteral(VARNEL_APP_PATH), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(WaitForSocket()) << "the first instance listens";

    second.start(QStringLiteral(VARNEL_APP_PATH), {QStringLiteral("/indin=1")});
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second start ends by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // An instance that died leaves its socket behind; the next start runs.
    first.kill();
    first.waitForFinished(5000);
    third.start(QStringLiteral(VARNEL_APP_PATH), {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_FALSE(third.waitForFinished(1500)) << "it became the running instance";
    EXPECT_TRUE(WaitForSocket());
}

} // namespace
} // namespace varnel
