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

bool CSingleInstance::AnotherInstanceRuns(const QStringList& files)
{
    QLockFile lock(m_strPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Without the lock (an unwritable folder) the test still runs, only
    // without the protection against two starts at the same moment.
    const bool bLocked = lock.tryLock(5 * kTimeoutMs);
    if (AskRunningInstance(files))
        return true;
    Listen();
    if (bLocked)
        lock.unlock();
    return false;
}

bool CSingleInstance::AskRunningInstance(const QStringList& files)
{
    QLocalSocket socket;
    socket.connectToServer(m_strPath);
    if (!socket.waitForConnected(kTimeoutMs))
        return false;
    // The request: the activation line, then one file path per line.
    QByteArray request = kActivate;
    for (const QString& file : files)
        request += QDir(file).absolutePath().toUtf8() + '\n';
    socket.write(request);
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
    // A later start connects to ask this instance to the front and to open
    // its files; the request is complete when it disconnects. The socket is
    // the user's own, and a request can only name files to open.
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            socket->setProperty("request", socket->property("request").toByteArray() + socket->readAll());
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            OnRequest(socket->property("request").toByteArray() + socket->readAll());
            socket->deleteLater();
        });
    }
}

void CSingleInstance::OnRequest(const QByteArray& request)
{
    emit ActivationRequested();
    QStringList files;
    const QList<QByteArray> lines = request.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            files << QString::fromUtf8(lines[i]);
    }
    if (!files.isEmpty())
        emit FilesRequested(files);
}

} // namespace varnel
