#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace varnel {

// One running instance per user: the first instance listens on a local
// socket in the user's runtime folder; a later start finds it there, asks
// it to come to the front and ends. A lock file around the test and the
// listen makes two starts at the same moment agree on one winner, and a
// socket left behind by an instance that died is taken over.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // path: the socket's full path (the default: DefaultPath()).
    explicit CSingleInstance(QString path = DefaultPath(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when another instance runs: it has been asked to come to the
    // front and to open files (absolute paths), and this one should end.
    // Otherwise this instance listens from now on (or runs alone when the
    // socket cannot be made).
    bool AnotherInstanceRuns(const QStringList& files = {});

    // "varnel-instance" in the user's runtime folder ($XDG_RUNTIME_DIR, else
    // a folder of the user's own that Qt makes).
    static QString DefaultPath();

signals:
    // A later start asked this instance to come to the front.
    void ActivationRequested();
    // A later start was given these files to open (absolute paths).
    void FilesRequested(const QStringList& files);

private:
    bool AskRunningInstance(const QStringList& files);
    void OnRequest(const QByteArray& request);
    void Listen();
    void OnNewConnection();

    QString m_strPath;
    QLocalServer* m_pServer = nullptr;
};

} // namespace varnel
