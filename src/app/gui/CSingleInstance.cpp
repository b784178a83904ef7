#include "app/gui/CSingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace varnel {

namespace {

constexpr int kTimeoutMs = 1000;
const QByteArray kActivate = QByteArrayLiteral("activate\n");

} // namespace

CSingleInstance::CSingleInstance(QString path, QObject* parent) : QObject(parent), m_strPath(std::move(path)) {}

CSingleInstance::~CSingleInstance()
{
    if (m_pServer)
        m_pServer->close();
}

QString CSingleInstance::DefaultPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QStringLiteral("/varnel-instance");
}

bool CSingleInstance::AnotherInstanceRuns()
{
    QLockFile lock(m_strPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Without the lock (an unwritable folder) the test still runs, only
    // without the protection against two starts at the same moment.
    const bool bLocked = lock.tryLock(5 * kTimeoutMs);
    if (AskRunningInstance())
        return true;
    Listen();
    if (bLocked)
        lock.unlock();
    return false;
}

bool CSingleInstance::AskRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(m_strPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

void CSingleInstance::Listen()
{
    // Nobody answers: a socket file still there was left by an instance
    // that ended without removing it.
    QLocalServer::removeServer(m_strPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(m_strPath))
        return;
    connect(m_pServer, &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
}

void CSingleInstance::OnNewConnection()
{
    // A later start connects only to ask this instance to the front.
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        emit ActivationRequested();
    }
}

} // namespace varnel
