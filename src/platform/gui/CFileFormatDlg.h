#pragma once
#include <QDialog>

#include "platform/gui/CDialogBuilder.h"
#include "platform/IPlatform.h"

class QSpinBox;

namespace varnel {

// Asks which part of a signal file of another sample width is read: the
// range of samples (from the beginning or the trigger point, to the end or
// a given sample), the read option and the bits taken from each stored word.
// The end field allows the whole file (no 16-bit limit) and never goes below
// the chosen start; the number fields refuse letters and values above their
// maximum and clamp what is below their minimum.
class CFileFormatDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_BEGINNING = 1200,
        IDC_TRIGGER_POINT = 1201,
        IDC_SIGN_EXTENDED = 1202,
        IDC_ZERO_FILLED = 1203,
        IDC_MULTIPLEXED = 1204,
        IDC_END = 1205,
        IDC_END_EDIT = 1206,
        IDC_END_SPIN = 1207,
        IDC_START_BIT_EDIT = 1208,
        IDC_START_BIT_SPIN = 1209,
        IDC_WIDTH = 1210,
        IDC_FILE_NAME = 1211,
        IDC_SAMPLE_BITS = 1212,
        IDC_POST_TRIGGER = 1213,
        IDC_PRE_TRIGGER = 1214,
    };

    explicit CFileFormatDlg(const CFileFormatRequest& request, QWidget* parent = nullptr);

    // The choice the controls show now (after OK: the user's choice).
    CFileFormatChoice Choice() const;

    QWidget* Control(int id) const { return m_builder.Control(id); }

protected:
    // Takes over what is still being typed in the number fields, then closes.
    void accept() override;

private:
    void ShowFileFigures();
    void InitLengthOption();
    void InitReadOption();
    void InitBitsOption();
    void UpdateEndField();
    bool IsChecked(int id) const;
    QSpinBox* Spin(int id) const;

    CFileFormatRequest m_request;
    CDialogBuilder m_builder;
};

} // namespace varnel
