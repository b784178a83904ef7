/*
 * Builds the Find dialog from the pod widths, the visible channels and the previous request, and
 * turns a button press into a new Request. The constructor fills the controls from the last
 * request. UpdateKind enables only the controls of the chosen search kind, and Take reads and
 * checks them. Only when Take succeeds is m_request replaced and the dialog accepted, so after
 * Cancel or a refused query GetRequest still returns the request the dialog was given.
 */
#include "views/gui/CFindDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace varnel {

CFindDlg::CFindDlg(const std::vector<int>& podBits, const std::vector<Channel>& channels, const Request& last,
                   QWidget* parent)
    : QDialog(parent), m_aPodBits(podBits), m_aChannels(channels), m_request(last)
{
    setWindowTitle(QStringLiteral("Find"));
    auto* form = new QFormLayout;
    m_pValueKind = new QRadioButton(QStringLiteral("&Value of a pod"), this);
    m_pEdgeKind = new QRadioButton(QStringLiteral("&Edge on a channel"), this);
    (last.bEdge ? m_pEdgeKind : m_pValueKind)->setChecked(true);
    m_pPod = new QSpinBox(this);
    // With no pods the range is 0 .. 0 rather than 0 .. -1.
    m_pPod->setRange(0, std::max(0, static_cast<int>(podBits.size()) - 1));
    m_pPod->setValue(last.query.nPod);
    // The last value and mask show as upper-case hexadecimal without a prefix, e.g. 255 as "FF"
    // and 4095 as "FFF".
    m_pValue = new QLineEdit(QString::number(last.query.nValue, 16).toUpper(), this);
    m_pMask = new QLineEdit(QString::number(last.query.nMask, 16).toUpper(), this);
    m_pValue->setObjectName(QStringLiteral("value"));
    m_pMask->setObjectName(QStringLiteral("mask"));
    m_pChannel = new QComboBox(this);
    for (const Channel& c : channels)
        m_pChannel->addItem(c.szLabel);
    // The last channel index is clamped into the list. With an empty list the combo box keeps
    // index -1, which Take then refuses for an edge search.
    m_pChannel->setCurrentIndex(std::clamp(last.nChannel, 0, std::max(0, m_pChannel->count() - 1)));
    form->addRow(m_pValueKind);
    form->addRow(QStringLiteral("&Pod:"), m_pPod);
    form->addRow(QStringLiteral("V&alue (hex):"), m_pValue);
    form->addRow(QStringLiteral("&Mask (hex):"), m_pMask);
    form->addRow(m_pEdgeKind);
    form->addRow(QStringLiteral("&Channel:"), m_pChannel);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* next = buttons->addButton(QStringLiteral("Find &Next"), QDialogButtonBox::AcceptRole);
    QPushButton* previous = buttons->addButton(QStringLiteral("Find P&revious"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    next->setDefault(true);
    // Both search buttons carry AcceptRole, but they only accept through Take, so a refused query
    // keeps the dialog open; the box's accepted signal is left unconnected for that reason.
    connect(next, &QPushButton::clicked, this, [this] {
        if (Take(true))
            accept();
    });
    connect(previous, &QPushButton::clicked, this, [this] {
        if (Take(false))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Checking one radio button unchecks the other, so watching one of them is enough to rerun
    // UpdateKind on every switch.
    connect(m_pValueKind, &QRadioButton::toggled, this, [this] { UpdateKind(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    UpdateKind();
}

void CFindDlg::UpdateKind()
{
    const bool value = m_pValueKind->isChecked();
    m_pPod->setEnabled(value);
    m_pValue->setEnabled(value);
    m_pMask->setEnabled(value);
    // The channel list also stays disabled when it holds no channel to pick.
    m_pChannel->setEnabled(!value && m_pChannel->count() > 0);
}

bool CFindDlg::Take(bool forward)
{
    Request r;
    r.bForward = forward;
    r.bEdge = m_pEdgeKind->isChecked();
    r.nChannel = m_pChannel->currentIndex();
    r.query.nPod = m_pPod->value();
    std::string error;
    // An edge search needs nothing but a channel index inside the list the dialog was given.
    if (r.bEdge) {
        if (r.nChannel < 0 || r.nChannel >= static_cast<int>(m_aChannels.size()))
            error = "There is no channel to search.";
    } else {
        const auto value = CPodSearch::ParseHex(m_pValue->text().toStdString());
        const auto mask = CPodSearch::ParseHex(m_pMask->text().toStdString());
        if (!value || !mask) {
            error = "Value and mask are hexadecimal numbers of up to 8 digits.";
        } else {
            r.query.nValue = *value;
            r.query.nMask = *mask;
            const int pod = r.query.nPod;
            // A pod index past m_aPodBits is checked against a width of 0.
            error = CPodSearch::Check(r.query, pod < static_cast<int>(m_aPodBits.size()) ? m_aPodBits[size_t(pod)] : 0);
        }
    }
    if (!error.empty()) {
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
        return false;
    }
    // Only a query that passed every check is stored, with the direction of the button that was
    // pressed.
    m_request = r;
    return true;
}

} // namespace varnel
