#pragma once
#include <QFileDialog>
#include <QStringList>
#include <memory>

#include "platform/gui/CDialogBuilder.h"
#include "platform/IPlatform.h"

class QCheckBox;

namespace varnel {

// The open and save dialog for data files. Saving can offer the "Time
// Column" check box, shown only while the filter that takes it (the text
// format) is selected; the box keeps the user's choice while the filter
// changes, and counts only when the dialog closes with that filter.
// The dialog is Qt's own (not the desktop's), so the extra box works on
// every desktop. A name typed without extension takes the selected filter's
// extension; saving over an existing file needs confirmation.
class CSignalFileDlg : public QFileDialog {
    Q_OBJECT
public:
    enum : int { IDC_TIME_COLUMN = 1310 };

    explicit CSignalFileDlg(const CFileDialogRequest& request, QWidget* parent = nullptr);

    // What the dialog shows now (after OK: the user's answer).
    CFileDialogResult Result() const;
    // The selected filter's index in the request's list, -1 when none.
    int FilterIndex() const;
    // The Time Column box, or nullptr when this dialog offers none.
    QCheckBox* TimeColumnBox() const;

    // "Text|*.a;*.b" entries as Qt name filters "Text (*.a *.b)".
    static QStringList NameFilters(const std::vector<std::string>& aFilters);

private:
    void AddTimeColumnBox();
    void OnFilterChanged();

    CFileDialogRequest m_request;
    QStringList m_filters;
    QWidget* m_pExtension = nullptr;
    std::unique_ptr<CDialogBuilder> m_pBuilder;
};

} // namespace varnel
