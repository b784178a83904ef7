#include "app/gui/CSingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

#include "app/CHandOverRequest.h"

namespace varnel {

namespace {

constexpr int kConnectMs = 1000;
// The one byte the running instance answers once it has queued a request.
constexpr char kAccepted = '\x06';

// The files in requests within the limits, in their order.
std::vector<std::vector<std::string>> Batches(const std::vector<std::string>& files)
{
    std::vector<std::vector<std::string>> batches(1);
    std::size_t bytes = CHandOverRequest::Encode({}).size();
    for (const std::string& file : files) {
        if (batches.back().size() == CHandOverRequest::kMaxFiles ||
            bytes + file.size() + 1 > CHandOverRequest::kMaxBytes) {
            batches.emplace_back();
            bytes = CHandOverRequest::Encode({}).size();
        }
        batches.back().push_back(file);
        bytes += file.size() + 1;
    }
    return batches;
}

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

CSingleInstance::EHandOver CSingleInstance::HandOver(const std::vector<std::string>& files)
{
    QLockFile lock(m_strPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    // Without the lock (an unwritable folder) the test still runs, only
    // without the protection against two starts at the same moment.
    const bool bLocked = lock.tryLock(5 * kConnectMs);
    const EHandOver result = AskRunningInstance(files);
    if (result == Alone)
        Listen();
    if (bLocked)
        lock.unlock();
    return result;
}

CSingleInstance::EHandOver CSingleInstance::AskRunningInstance(const std::vector<std::string>& files)
{
    {
        // Only a socket that nobody listens on is left over; one that is
        // slow to answer belongs to a busy instance and is not taken over.
        QLocalSocket probe;
        probe.connectToServer(m_strPath);
        if (!probe.waitForConnected(kConnectionMs))
            return probe.error() == QLocalSocket::SocketTimeoutError ? NotAccepted : Alone;
    }
    // More files than one request may carry go in several, in order.
    for (const std::vector<std::string>& batch : Batches(files)) {
        if (!SendRequest(batch))
            return NotAccepted;
    }
    return HandedOver;
}

bool CSingleInstance::SendRequest(const std::vector<std::string>& files)
{
    QLocalSocket socket;
    socket.connectToServer(m_strPath);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    const std::string request = CHandOverRequest::Encode(files);
    socket.write(request.data(), static_cast<qint64>(request.size()));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kConnectionMs))
            return false;
    }
    // The answer comes once the request is queued; a running instance that
    // refuses it, or is stuck, closes the connection or stays silent.
    if (!socket.waitForReadyRead(kAcceptMs))
        return false;
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted;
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
    while (QLocalSocket* socket = m_pServer->nextPendingConnection())
        Accept(socket);
}

void CSingleInstance::Accept(QLocalSocket* socket)
{
    // Each connection has its own reader and a time limit: a writer that
    // stalls, sends too much or breaks the format is cut off.
    auto reader = std::make_shared<CHandOverRequest>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kConnectionMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] {
        const QByteArray piece = socket->readAll();
        const CHandOverRequest::EState state = reader->Feed(piece.constData(), static_cast<std::size_t>(piece.size()));
        if (state == CHandOverRequest::NeedMore)
            return;
        std::size_t bytes = 0;
        for (const std::string& file : reader->Files())
            bytes += file.size();
        if (state == CHandOverRequest::Complete && m_nQueuedBytes + bytes <= kMaxQueuedBytes) {
            m_aQueued.insert(m_aQueued.end(), reader->Files().begin(), reader->Files().end());
            m_nQueuedBytes += bytes;
            m_bQueued = true;
            socket->write(&kAccepted, 1);
            socket->flush();
            socket->disconnectFromServer();
            ScheduleNext();
            return;
        }
        socket->abort();
        socket->deleteLater();
    });
}

void CSingleInstance::SetReady()
{
    m_bReady = true;
    ScheduleNext();
}

void CSingleInstance::ScheduleNext()
{
    if (m_bReady && !m_bBusy && m_bQueued)
        QTimer::singleShot(0, this, &CSingleInstance::HandleNext);
}

void CSingleInstance::HandleNext()
{
    // A batch's handling may open a dialog whose event loop runs this
    // again: what comes meanwhile waits until the dialog is gone.
    if (!m_bReady || m_bBusy || !m_bQueued)
        return;
    const std::vector<std::string> files = std::move(m_aQueued);
    m_aQueued.clear();
    m_nQueuedBytes = 0;
    m_bQueued = false;
    m_bBusy = true;
    emit ActivationRequested();
    if (!files.empty())
        emit FilesRequested(files);
    m_bBusy = false;
    ScheduleNext();
}

} // namespace varnel
