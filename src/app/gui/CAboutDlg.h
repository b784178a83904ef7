#pragma once
#include <QDialog>

#include "platform/gui/CDialogBuilder.h"

namespace varnel {

// The About box (template 170): the application's version, the system
// summary, and for each kind of board the number found and the version of
// its driver library when that library is loaded.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 170,
        IDC_VERSION = 1270,
        IDC_PLATFORM = 1271,
        IDC_PROCESSOR = 1272,
        IDC_TOTAL_MEMORY = 1273,
        IDC_FREE_MEMORY = 1274,
        IDC_OUTPUT_DRIVER = 1275,
        IDC_OUTPUT_PODS = 1276,
        IDC_INPUT_DRIVER = 1277,
        IDC_INPUT_PODS = 1278,
    };

    CAboutDlg(int nOutputBoards, int nInputBoards, QWidget* parent = nullptr);

    QString Text(int id) const;

private:
    void SetText(int id, const std::string& text);

    CDialogBuilder m_builder;
};

} // namespace varnel
