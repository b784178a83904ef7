#pragma once
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace varnel {

class CChannelTable;

// "Bus from Channels": the channels of a pane with a check box each, in the
// label bar's order, a name, and how the new bus row shows. The checked
// channels make the value in list order, the first the lowest bit unless
// "Highest bit first" is checked. OK needs 1 to 32 channels.
class CGroupDlg : public QDialog {
    Q_OBJECT
public:
    // checked: the channel numbers checked at the start.
    CGroupDlg(const CChannelTable& table, const std::vector<int>& checked, QWidget* parent = nullptr);

    // Asks for a group and adds it to table: its number, or -1 when the
    // user cancels.
    static int Ask(QWidget* parent, CChannelTable& table, const std::vector<int>& checked);

    // What the user chose: the channel numbers checked, in list order.
    std::string GetName() const;
    std::vector<int> GetChosen() const;
    bool IsHighestFirst() const;
    bool IsBeside() const;
    bool IsHex() const;
    // The group the choice makes in table; -1 when it makes none.
    int AddTo(CChannelTable& table) const;

private:
    // Says which channel is the lowest and highest bit, and enables OK.
    void Update();

    const CChannelTable& m_table;
    QLineEdit* m_pName = nullptr;
    QListWidget* m_pChannels = nullptr;
    QCheckBox* m_pHighestFirst = nullptr;
    QCheckBox* m_pBeside = nullptr;
    QComboBox* m_pRadix = nullptr;
    QLabel* m_pOrder = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};

} // namespace varnel
