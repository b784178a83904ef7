#pragma once
#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace varnel {

// One running instance per user: the first instance listens on a local
// socket in the user's runtime folder; a later start finds it there, hands
// over its files (CHandOverRequest) and ends. A lock file around the test and
// the listen makes two starts at the same moment agree on one winner, and a
// socket left behind by an instance that died is taken over.
//
// The running instance accepts a request once it has read all of it, and
// answers so; requests wait in a queue until the application is ready. Each
// turn of the main loop then takes what waits as one batch (so a hundred
// starts that each hand over a file make one batch, not a hundred), never
// inside a dialog that an earlier batch opened.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum EHandOver {
        Alone,       // no other instance: this one listens from now on
        HandedOver,  // the running instance accepted the files
        NotAccepted, // an instance runs but did not accept them
    };
    static constexpr std::size_t kMaxQueuedBytes = 16 << 20; // names waiting at once
    static constexpr int kConnectionMs = 5000;               // to send one request
    static constexpr int kAcceptMs = 10000;                  // to wait for the answer

    // path: the socket's full path (the default: DefaultPath()).
    explicit CSingleInstance(QString path = DefaultPath(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    // Asks a running instance to come to the front and to open the files
    // (absolute paths, raw bytes); without one, this instance listens from
    // now on (or runs alone when the socket cannot be made).
    EHandOver HandOver(const std::vector<std::string>& files = {});

    // From now on requests are handled; those that came earlier waited.
    void SetReady();

    // "varnel-instance" in the user's runtime folder ($XDG_RUNTIME_DIR, else
    // a folder of the user's own that Qt makes).
    static QString DefaultPath();

signals:
    // A later start asked this instance to come to the front.
    void ActivationRequested();
    // Later starts were given these files to open (absolute paths).
    void FilesRequested(const std::vector<std::string>& files);

private:
    bool SendRequest(const std::vector<std::string>& files);
    EHandOver AskRunningInstance(const std::vector<std::string>& files);
    void Listen();
    void OnNewConnection();
    void Accept(QLocalSocket* socket);
    void ScheduleNext();
    void HandleNext();

    QString m_strPath;
    QLocalServer* m_pServer = nullptr;
    bool m_bQueued = false; // a request waits, maybe without files
    std::vector<std::string> m_aQueued;
    std::size_t m_nQueuedBytes = 0;
    bool m_bReady = false;
    bool m_bBusy = false;
};

} // namespace varnel
