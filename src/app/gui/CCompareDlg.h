#pragma once
#include <QDialog>

#include "platform/gui/CDialogBuilder.h"

class QSpinBox;

namespace varnel {

struct CCompareSettings;

// The Compare setting dialog (template 177): From zero or From present, the
// compare length and width, and each pane's data width and start bit (the
// start bits stay disabled). OK stores the choices in the settings; nothing
// is recomputed, they apply at the next Compare. The arrows keep the width
// between 1 and the narrower pane (at most 32 bits), the length between 0
// and the data there is, the start bits inside their pane; a key that would
// type a value beyond them is refused.
class CCompareDlg : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_FROM_ZERO = 1240,
        IDC_FROM_PRESENT = 1241,
        IDC_LENGTH = 1244,
        IDC_LENGTH_SPIN = 1245,
        IDC_WIDTH = 1246,
        IDC_WIDTH_SPIN = 1247,
        IDC_OUT_START_BIT = 1248,
        IDC_OUT_START_BIT_SPIN = 1249,
        IDC_IN_START_BIT = 1250,
        IDC_IN_START_BIT_SPIN = 1251,
        IDC_OUT_WIDTH = 1253,
        IDC_IN_WIDTH = 1254,
    };

    // outWidth, inWidth: the panes' data widths (their channel counts);
    // dataLength: the shorter first pod of the two panes.
    CCompareDlg(CCompareSettings& settings, int outWidth, int inWidth, int dataLength, QWidget* parent = nullptr);

    QWidget* Control(int id) const { return m_builder.Control(id); }

protected:
    void accept() override;

private:
    QSpinBox* Spin(int id) const;
    void InitNumber(int id, int lo, int hi, int value);

    CCompareSettings& m_settings;
    CDialogBuilder m_builder;
};

} // namespace varnel
