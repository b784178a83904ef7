#pragma once
#include "views/CPodSearch.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace varnel {

// Edit > Find...: what to look for in the timing view's data — a pod's
// value under a mask, or an edge on one channel — and which way. The dialog
// refuses a query CPodSearch::Check refuses (an empty mask, a value or mask
// wider than the pod) and stays open with the reason.
class CFindDlg : public QDialog {
    Q_OBJECT
public:
    // What the user asked for.
    struct Request {
        bool bEdge = false; // an edge on nChannel, else a value
        CPodSearch::Query query;
        int nChannel = 0; // index into the channel list the dialog was given
        bool bForward = true;
    };
    // One channel a user may pick for an edge search.
    struct Channel {
        QString szLabel;
        int nPod = 0;
        int nBit = 0;
    };

    // podBits: the width of each pod; channels: the visible channels.
    CFindDlg(const std::vector<int>& podBits, const std::vector<Channel>& channels, const Request& last,
             QWidget* parent = nullptr);

    Request GetRequest() const { return m_request; }

private:
    // Reads the controls; false (with a message) when the query is refused.
    bool Take(bool forward);
    void UpdateKind();

    std::vector<int> m_aPodBits;
    std::vector<Channel> m_aChannels;
    Request m_request;
    QRadioButton* m_pValueKind = nullptr;
    QRadioButton* m_pEdgeKind = nullptr;
    QSpinBox* m_pPod = nullptr;
    QLineEdit* m_pValue = nullptr;
    QLineEdit* m_pMask = nullptr;
    QComboBox* m_pChannel = nullptr;
};

} // namespace varnel
