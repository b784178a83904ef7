/*
 * Builds the "Bus from Channels" dialog over a channel table: one checkable list item per channel,
 * each carrying its channel number, with a name field, a bit order, a "beside" switch and a radix.
 * Update runs on every check or order change: it enables OK only for an allowed count and states
 * which channel ends up lowest and highest. On OK, Ask hands the choice to CBusCommands::NewGroup
 * through AddTo, and the table changes only then.
 */
#include "views/gui/CGroupDlg.h"

#include "views/CBusCommands.h"
#include "views/CChannelTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel {

CGroupDlg::CGroupDlg(const CChannelTable& table, const std::vector<int>& checked, QWidget* parent)
    : QDialog(parent), m_table(table)
{
    setWindowTitle(QStringLiteral("Bus from Channels"));
    m_pName = new QLineEdit(this);
    // The placeholder shows the name the table would give next. GetName returns the trimmed text,
    // which is empty when the user typed nothing.
    m_pName->setPlaceholderText(QString::fromStdString(table.NextGroupName()));
    m_pName->setObjectName(QStringLiteral("name"));
    m_pChannels = new QListWidget(this);
    m_pChannels->setObjectName(QStringLiteral("channels"));
    for (int i = 0; i < table.GetChannelCount(); ++i) {
        const ChannelInfo* c = table.GetChannel(i);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  (pod %2 bit %3)").arg(QString::fromLatin1(c->szLabel)).arg(c->nPod).arg(c->nBit),
            m_pChannels);
        // Each item holds the channel number under Qt::UserRole, so GetChosen reads numbers back
        // in list order and not row positions.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool on = std::find(checked.begin(), checked.end(), c->nIndex) != checked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, c->nIndex);
        // The first channel checked at the start becomes the current row, so it is in view when
        // the dialog opens.
        if (on && m_pChannels->currentRow() < 0)
            m_pChannels->setCurrentItem(item);
    }
    m_pHighestFirst = new QCheckBox(QStringLiteral("&Highest bit first"), this);
    m_pHighestFirst->setObjectName(QStringLiteral("highestFirst"));
    m_pBeside = new QCheckBox(QStringLiteral("Show the channels &too"), this);
    m_pBeside->setObjectName(QStringLiteral("beside"));
    m_pRadix = new QComboBox(this);
    m_pRadix->addItems({QStringLiteral("Hexadecimal"), QStringLiteral("Decimal")});
    m_pOrder = new QLabel(this);
    m_pOrder->setObjectName(QStringLiteral("order"));
    m_pOrder->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), m_pName);
    form->addRow(QStringLiteral("&Channels:"), m_pChannels);
    form->addRow(QString(), m_pOrder);
    form->addRow(QString(), m_pHighestFirst);
    form->addRow(QString(), m_pBeside);
    form->addRow(QStringLiteral("&Value in:"), m_pRadix);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // itemChanged fires on check state changes, so Update follows every click on a box.
    connect(m_pChannels, &QListWidget::itemChanged, this, [this] { Update(); });
    connect(m_pHighestFirst, &QCheckBox::toggled, this, [this] { Update(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pButtons);
    Update();
}

int CGroupDlg::Ask(QWidget* parent, CChannelTable& table, const std::vector<int>& checked)
{
    CGroupDlg dlg(table, checked, parent);
    // The table changes only on OK; Cancel returns -1 without touching it.
    return dlg.exec() == QDialog::Accepted ? dlg.AddTo(table) : -1;
}

std::string CGroupDlg::GetName() const
{
    // Leading and trailing blanks are dropped; an empty result goes on to NewGroup as it is.
    return m_pName->text().trimmed().toStdString();
}

std::vector<int> CGroupDlg::GetChosen() const
{
    std::vector<int> chosen;
    for (int i = 0; i < m_pChannels->count(); ++i) {
        if (m_pChannels->item(i)->checkState() == Qt::Checked)
            chosen.push_back(m_pChannels->item(i)->data(Qt::UserRole).toInt());
    }
    return chosen;
}

bool CGroupDlg::IsHighestFirst() const
{
    return m_pHighestFirst->isChecked();
}

bool CGroupDlg::IsBeside() const
{
    return m_pBeside->isChecked();
}

bool CGroupDlg::IsHex() const
{
    // Index 0 is "Hexadecimal", in the order the items were added.
    return m_pRadix->currentIndex() == 0;
}

int CGroupDlg::AddTo(CChannelTable& table) const
{
    // The result of NewGroup is returned unchanged: the new group's number, or -1 when it made
    // none.
    return CBusCommands::NewGroup(table, GetName(), GetChosen(), IsHighestFirst(), IsBeside(), IsHex());
}

void CGroupDlg::Update()
{
    const std::vector<int> chosen = GetChosen();
    const int n = static_cast<int>(chosen.size());
    // Fewer than one or more than kMaxGroupBits checked channels disables OK, so AddTo is never
    // reached through Ask with such a choice.
    const bool ok = n >= 1 && n <= CChannelTable::kMaxGroupBits;
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(ok);
    if (!ok) {
        m_pOrder->setText(QStringLiteral("Check 1 to %1 channels.").arg(CChannelTable::kMaxGroupBits));
        return;
    }
    // A label as the label bar shows it ("B3:", "B0:clk"), without a
    // trailing colon in the middle of the sentence.
    const auto label = [this](int number) {
        for (int i = 0; i < m_table.GetChannelCount(); ++i) {
            if (m_table.GetChannel(i)->nIndex == number) {
                QString text = QString::fromLatin1(m_table.GetChannel(i)->szLabel);
                if (text.endsWith(QLatin1Char(':')))
                    text.chop(1);
                return text;
            }
        }
        return QString();
    };
    // Channels checked in list order B0, B1, B2 give "3 bits: lowest B0, highest B2"; with
    // "Highest bit first" checked the same list gives lowest B2, highest B0.
    const int low = IsHighestFirst() ? chosen.back() : chosen.front();
    const int high = IsHighestFirst() ? chosen.front() : chosen.back();
    m_pOrder->setText(n == 1 ? QStringLiteral("1 bit: %1").arg(label(low))
                             : QStringLiteral("%1 bits: lowest %2, highest %3").arg(n).arg(label(low), label(high)));
}

} // namespace varnel
