#pragma once
#include <QPointer>

#include "app/gui/CProgressDlg.h"
#include "platform/IProgress.h"

namespace varnel {

// The core's progress report shown in a progress window. The window may be
// gone before the report is (its Close button, its self-close timer); the
// guarded pointer makes every later call a no-op then.
class CQtProgress : public IProgress {
public:
    explicit CQtProgress(bool bShowClose, QWidget* parent = nullptr);
    // A report dropped without Close takes its window with it.
    ~CQtProgress() override;

    void SetTitle(const std::string& text) override;
    void SetMessage(const std::string& text, bool bAppend) override;
    void SetRange(int lo, int hi) override;
    void SetPos(int pos) override;
    void Close(int seconds) override;
    void AllowCancel() override;
    bool IsCancelled() override;

    CProgressDlg* Dialog() const { return m_pDlg.data(); }

private:
    QPointer<CProgressDlg> m_pDlg;
};

} // namespace varnel
