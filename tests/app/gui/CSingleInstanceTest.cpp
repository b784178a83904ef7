#include "app/gui/CSingleInstance.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sys/stat.h>

#include "app/CHandOverRequest.h"
#include "support/TestPaths.h"

namespace varnel {
namespace {

using Files = std::vector<std::string>;

// Sends raw bytes as a later start would, serving this thread's events
// meanwhile; the answer byte, or -1 when the connection ended without one.
int Send(const QString& path, const std::string& bytes)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return -1;
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    for (int i = 0; i < 200 && socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState; ++i)
        QTest::qWait(25);
    char answer = 0;
    return socket.read(&answer, 1) == 1 ? answer : -1;
}

TEST(CSingleInstance, RequestsWaitForTheStartUpAndAreThenHandledFromTheMainLoopNeverInsideADialog)
{
    test::CTempDir dir;
    const QString path = QString::fromStdString(dir.File("instance"));
    CSingleInstance first(path);
    ASSERT_EQ(first.HandOver(), CSingleInstance::Alone);

    // Each request's handling opens a dialog of its own (a nested event
    // loop), as a failing file's message used to.
    Files handled;
    int depth = 0, deepest = 0;
    QObject::connect(&first, &CSingleInstance::FilesRequested, [&](const Files& files) {
        deepest = std::max(deepest, ++depth);
        handled.insert(handled.end(), files.begin(), files.end());
        QEventLoop dialog;
        QTimer::singleShot(30, &dialog, &QEventLoop::quit);
        dialog.exec();
        --depth;
    });
    QSignalSpy activations(&first, &CSingleInstance::ActivationRequested);

    const int accepted = Send(path, CHandOverRequest::Encode({"/early"}));
    EXPECT_NE(accepted, -1) << "accepted while the instance still starts";
    QTest::qWait(50);
    EXPECT_TRUE(handled.empty()) << "nothing is handled before the start-up ends";
    first.SetReady();
    Files sent = {"/early"};
    for (int i = 0; i < 20; ++i) {
        sent.push_back("/f" + std::to_string(i));
        EXPECT_EQ(Send(path, CHandOverRequest::Encode({sent.back()})), accepted);
    }
    for (int i = 0; i < 200 && handled.size() < sent.size(); ++i)
        QTest::qWait(25);
    EXPECT_EQ(handled, sent);
    EXPECT_EQ(deepest, 1) << "a request was handled inside an earlier one's dialog";
    EXPECT_GE(activations.count(), 2);

    // A request in the old line form or of random bytes is cut off unanswered.
    EXPECT_EQ(Send(path, "activate\n/tmp/a.sig\n"), -1);
    EXPECT_EQ(Send(path, std::string("\x01\x02\0\0\0\0", 6)), -1);
    QTest::qWait(50);
    EXPECT_EQ(handled.size(), sent.size());
}

TEST(CSingleInstance, ASocketLeftByADeadInstanceIsTakenOver)
{
    test::CTempDir dir;
    const QString path = QString::fromStdString(dir.File("instance"));
    std::ofstream(path.toStdString()) << "left over";
    CSingleInstance instance(path);
    EXPECT_EQ(instance.HandOver(), CSingleInstance::Alone);
    QLocalSocket socket;
    socket.connectToServer(path);
    EXPECT_TRUE(socket.waitForConnected(2000)) << "it listens in the old one's place";
}

// The application started for one user (its own runtime and settings
// folders, no drivers), against a real or a stand-in first instance.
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
        for (QProcess* process : {&first, &second, &third}) {
            process->setProcessEnvironment(env);
            process->setWorkingDirectory(QString::fromStdString(dir.Path()));
        }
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
    // Waits for a child while this thread's events run (a first instance in
    // this process answers meanwhile).
    static bool Finishes(QProcess& process)
    {
        for (int i = 0; i < 600 && process.state() != QProcess::NotRunning; ++i)
            QTest::qWait(25);
        return process.state() == QProcess::NotRunning;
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

    // A script hands over many files that cannot be opened; the first
    // instance stays up and still accepts the next start's files.
    for (int i = 0; i < 300; ++i)
        Send(socketPath, CHandOverRequest::Encode({dir.File("missing" + std::to_string(i) + ".sig")}));
    second.start(QStringLiteral(VARNEL_APP_PATH), {QStringLiteral("/indin=1"), QStringLiteral("missing.vcd")});
    ASSERT_TRUE(second.waitForFinished(15000)) << "the second start ends by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit) << second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // An instance that died leaves its socket behind; the next start runs.
    first.kill();
    first.waitForFinished(5000);
    third.start(QStringLiteral(VARNEL_APP_PATH), {});
    ASSERT_TRUE(third.waitForStarted(5000));
    EXPECT_FALSE(third.waitForFinished(1500)) << "it became the running instance";
    EXPECT_TRUE(WaitForSocket());
}

TEST_F(CTwoProcesses, FileNamesReachTheRunningInstanceAsRawAbsolutePaths)
{
    CSingleInstance running(socketPath);
    ASSERT_EQ(running.HandOver(), CSingleInstance::Alone);
    running.SetReady();
    QSignalSpy requests(&running, &CSingleInstance::FilesRequested);

    // A newline and a byte that is not UTF-8 in names relative to the
    // second start's folder.
    second.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                             QStringLiteral("exec \"$0\" \"$(printf 'two\\nlines.sig')\" "
                                                            "\"$(printf '\\377.vcd')\" /abs.sr"),
                                             QStringLiteral(VARNEL_APP_PATH)});
    ASSERT_TRUE(Finishes(second));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(requests.count(), 1);
    const Files expected = {dir.File("two\nlines.sig"), dir.File("\xff.vcd"), "/abs.sr"};
    EXPECT_EQ(requests[0][0].value<Files>(), expected);
}

TEST_F(CTwoProcesses, TheSecondStartFailsWhenTheRunningInstanceDoesNotAccept)
{
    // An instance that takes connections but never accepts a request.
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(socketPath));
    QObject::connect(&silent, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = silent.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->disconnectFromServer();
            });
        }
    });
    second.start(QStringLiteral(VARNEL_APP_PATH), {QStringLiteral("a.sig")});
    ASSERT_TRUE(Finishes(second));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("did not accept"));
}

} // namespace
} // namespace varnel
