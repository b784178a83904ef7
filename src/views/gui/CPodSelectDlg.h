#pragma once
#include <QDialog>
#include <QString>

#include "platform/gui/CDialogBuilder.h"

namespace varnel {

// "Pod Selection": asks which pod of a pane of two or more pods a signal
// file is opened into or saved from.
class CPodSelectDlg : public QDialog {
    Q_OBJECT
public:
    enum : int { IDC_POD = 1280, IDC_POD_COUNT = 1281, IDC_TOTAL = 1282 };

    // nPods pods; caption is the pane's caption (its name with a blank on each side).
    CPodSelectDlg(int nPods, const QString& caption, QWidget* parent = nullptr);

    // The pod chosen, 0-based.
    int GetPod() const;

    QWidget* Control(int id) const { return m_builder.Control(id); }

private:
    CDialogBuilder m_builder;
};

} // namespace varnel
