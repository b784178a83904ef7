#pragma once

#include <QLineEdit>

namespace varnel {

// The in-place editor of the label bar: a label ("B3:" stays, the rest is
// typed) or the Go to row. Enter asks the bar to commit, Escape to close
// without committing; the bar acts on both through a queued connection.
// Keys that would change the first m_nProtect characters beep instead.
class CLabelEdit : public QLineEdit {
    Q_OBJECT
public:
    CLabelEdit(QWidget* parent, int protect);

    int m_nProtect;

signals:
    void CommitRequested();
    void CancelRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace varnel
