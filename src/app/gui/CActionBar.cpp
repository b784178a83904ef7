/*
 * Builds the action bar from its dialog template, putting a checkable Sync Scroll button and the
 * two picture buttons in place of the template's controls. Each button is wired to send its id and
 * then re-query the router. The run-state setters go through Relabel, which changes a button's
 * text and, when a menu bar is set, the matching item of the Action popup. Right-clicks are caught
 * on the bar itself and tested against the button rectangles shrunk by one pixel, to open the
 * order popup or send Setup compare.
 */
#include "app/gui/CActionBar.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/CCommandRouter.h"
#include "app/CFrameRules.h"
#include "app/gui/CBitmapButton.h"
#include "app/gui/CMenuBuilder.h"
#include "resources/CMenuTemplates.h"
#include "resources/CStringTable.h"
#include "resources/CommandIds.h"

namespace varnel {

namespace {

// The labels of the run buttons in the string table.
enum : int {
    IDS_STOP = 61215,
    IDS_GENERATE = 61216,
    IDS_CAPTURE = 61217,
    IDS_COMPARE = 61218,
    IDS_GENCAP = 61219,
    IDS_CLEAR = 61220,
};

// The Action menu is the fifth popup of the main menu.
constexpr int kActionMenuIndex = 4;

QString Label(int id)
{
    // A label is at most 31 characters, as its buffer holds.
    return QString::fromStdString(CStringTable::Load(id).substr(0, 31));
}

} // namespace

CActionBar::CActionBar(const CCommandRouter& router, std::function<void(int)> send, QWidget* parent)
    : QWidget(parent), m_router(router), m_fnSend(std::move(send)), m_builder(*this)
{
    setObjectName(QStringLiteral("actionBar"));
    // The substitutions are registered before Build, so Build creates these three ids with the
    // given factories.
    m_builder.Substitute(cmd::kSyncScroll, [](QWidget& host) {
        auto* button = new QPushButton(QStringLiteral("Sync Scroll"), &host);
        button->setCheckable(true);
        return button;
    });
    m_builder.Substitute(cmd::kNextDifference, [](QWidget& host) { return new CBitmapButton(true, &host); });
    m_builder.Substitute(cmd::kPrevDifference, [](QWidget& host) { return new CBitmapButton(false, &host); });
    m_builder.Build(IDD);
    const CDialogTemplate* bar = CDialogTemplates::Find(IDD);
    // The template's size in dialog units is mapped to pixels; sizeHint returns it and it sets the
    // minimum height.
    m_size = m_builder.MapDialogRect(QRect(0, 0, bar->cx, bar->cy)).size();
    for (const CControlTemplate& control : bar->aControls) {
        // Only buttons are wired; other template controls are skipped.
        auto* button = qobject_cast<QAbstractButton*>(Control(control.nId));
        if (!button)
            continue;
        // A picture button takes its picture's size, centred on its place.
        if (auto* picture = qobject_cast<CBitmapButton*>(button))
            picture->move(picture->pos() + QPoint((picture->width() - picture->sizeHint().width()) / 2, 0));
        button->setFocusPolicy(Qt::NoFocus);
        FitText(*button);
        button->setToolTip(QString::fromStdString(CFrameRules::Tooltip(control.nId)));
        button->setStatusTip(QString::fromStdString(CFrameRules::Prompt(control.nId)));
        connect(button, &QAbstractButton::clicked, this, [this, id = control.nId] {
            m_fnSend(id);
            // A check button shows the router's state, not its own toggle.
            RefreshStates();
        });
    }
    setMinimumHeight(m_size.height());
}

void CActionBar::FitText(QAbstractButton& button)
{
    if (qobject_cast<CBitmapButton*>(&button))
        return;
    button.setFont(font());
    // The room inside the button's frame and its margins.
    const int margins = button.sizeHint().width() - button.fontMetrics().horizontalAdvance(button.text());
    CDialogBuilder::ShrinkFontToFit(button, button.text(), button.width() - std::max(margins, 6));
}

QSize CActionBar::sizeHint() const
{
    return m_size;
}

void CActionBar::RefreshStates()
{
    // Ids in the range with no button are skipped, so the range may have gaps.
    for (int id = FIRST_CONTROL; id <= LAST_CONTROL; ++id) {
        auto* button = qobject_cast<QAbstractButton*>(Control(id));
        if (!button)
            continue;
        const CCmdUI ui = m_router.Update(id);
        button->setEnabled(ui.bEnabled);
        // Only checkable buttons take the router's check state.
        if (button->isCheckable())
            button->setChecked(ui.bChecked);
    }
}

void CActionBar::Relabel(int id, int labelId)
{
    const QString label = Label(labelId);
    if (auto* button = qobject_cast<QAbstractButton*>(Control(id))) {
        button->setText(label);
        FitText(*button);
    }
    if (!m_pMenuBar)
        return;
    const QList<QAction*> popups = m_pMenuBar->actions();
    // With no menu bar, fewer than five popups, or a fifth entry with no menu, only the button is
    // relabelled.
    if (popups.size() <= kActionMenuIndex || !popups[kActionMenuIndex]->menu())
        return;
    if (QAction* item = CMenuBuilder::FindAction(*popups[kActionMenuIndex]->menu(), id)) {
        // The old item text is cut to 31 characters, like the labels, before RelabelMenuText
        // combines it with the new label.
        const std::string old = item->text().toStdString().substr(0, 31);
        item->setText(QString::fromStdString(CFrameRules::RelabelMenuText(old, label.toStdString())));
    }
}

void CActionBar::SetGenerateState(bool bOn)
{
    Relabel(cmd::kGenerate, bOn ? IDS_STOP : IDS_GENERATE);
}

void CActionBar::SetCaptureState(bool bOn)
{
    Relabel(cmd::kCapture, bOn ? IDS_STOP : IDS_CAPTURE);
}

void CActionBar::SetCompareState(bool bOn)
{
    Relabel(cmd::kCompare, bOn ? IDS_CLEAR : IDS_COMPARE);
}

void CActionBar::SetGenCapState(bool bOn)
{
    Relabel(cmd::kGenerateCapture, bOn ? IDS_STOP : IDS_GENCAP);
}

void CActionBar::ShiftControls(int dx)
{
    for (int id = FIRST_CONTROL; id <= LAST_CONTROL; ++id) {
        if (QWidget* control = Control(id))
            control->move(control->x() + dx, control->y());
    }
    update();
}

QRect CActionBar::InnerRect(int id) const
{
    const QWidget* control = Control(id);
    return control ? control->geometry().adjusted(1, 1, -1, -1) : QRect();
}

void CActionBar::contextMenuEvent(QContextMenuEvent* event)
{
    // The buttons do not take the right button themselves: the click
    // reaches the bar with its place, whether or not they are enabled.
    const QRect genCap = InnerRect(cmd::kGenerateCapture);
    // Generate and Capture is tested first; a point in neither rectangle does nothing.
    if (genCap.contains(event->pos()))
        ShowOrderPopup(genCap);
    else if (InnerRect(cmd::kCompare).contains(event->pos()))
        m_fnSend(cmd::kSetupCompare);
}

void CActionBar::ShowOrderPopup(const QRect& inner)
{
    QMenu* popup = CMenuBuilder::CreatePopup(CMenuTemplates::IDR_GENCAP_POPUP, m_router, m_fnSend, this);
    if (!popup)
        return;
    // The check mark shows the order in force: Generate First or Capture First.
    connect(popup, &QMenu::aboutToShow, popup, [this, popup] {
        // The router is asked each time the popup is about to show, so exactly one of the two
        // items carries the check for the order in force at that moment.
        const bool bGenerateFirst = m_router.Update(cmd::kGenerateFirst).bChecked;
        for (int id : {int(cmd::kGenerateFirst), int(cmd::kCaptureFirst)}) {
            QAction* item = CMenuBuilder::FindAction(*popup, id);
            item->setCheckable(true);
            item->setChecked(bGenerateFirst == (id == cmd::kGenerateFirst));
        }
    });
    // Held in a QPointer, so Popup returns null once the menu is destroyed.
    m_pPopup = popup;
    // The popup opens at the button's inner top edge, 10 pixels left of its right side.
    popup->popup(mapToGlobal(QPoint(inner.right() + 1 - 10, inner.top())));
}

} // namespace varnel
