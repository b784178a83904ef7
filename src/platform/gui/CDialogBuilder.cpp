/*
 * Dialog widgets are built from templates. Build sizes the host, then walks the controls in order,
 * and AddControl creates each widget, applies its disabled and hidden styles and registers it by
 * id. CreateWidget chooses a substitute or a kind-specific creator, and every creator converts its
 * rectangle through Place and MapDialogRect. Two pieces of state span the walk: m_pRadioGroup,
 * cleared by each CS_GROUP control, and m_bSkipNext, set when an edit and its following spin
 * became one widget so the spin's template is passed over.
 */
#include "platform/gui/CDialogBuilder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>

namespace varnel {

namespace {

// The height of one line of text in dialog units (the font's height is 8).
constexpr int kOneLine = 8;

// Rounded a * b / c for the non-negative values of dialog geometry.
int MulDiv(int a, int b, int c)
{
    // Adding c / 2 before dividing rounds to the nearest integer: MulDiv(10, 7, 4) is (70 + 2) / 4
    // = 18 for 17.5.
    return (a * b + c / 2) / c;
}

// Icon resource 128 is the application's icon.
QIcon IconResource(const QString& number, const QWidget& host)
{
    // Only the number 128 takes the window icon. Any other number, or an application without a
    // window icon, falls back to the style's information icon.
    QIcon icon = number == QLatin1String("128") ? QApplication::windowIcon() : QIcon();
    if (icon.isNull())
        icon = host.style()->standardIcon(QStyle::SP_MessageBoxInformation);
    return icon;
}

} // namespace

CDialogBuilder::CDialogBuilder(QWidget& host) : m_host(host), m_base(BaseUnits(host.font())) {}

QSize CDialogBuilder::BaseUnits(const QFont& font)
{
    // The average width is taken over the 52 letters, rounded, as the
    // dialog unit has always been defined.
    QFontMetrics metrics(font);
    int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width over 52 letters, and adding 1 before halving rounds
    // it; e.g. 390 pixels gives (15 + 1) / 2 = 8 for an average of 7.5.
    return QSize((letters / 26 + 1) / 2, metrics.height());
}

void CDialogBuilder::SelectValueInForce(QComboBox& combo, int value, const QString& name)
{
    // Items added by this function are marked under their own role, so a later call can remove
    // them before searching.
    constexpr int kAddedRole = Qt::UserRole + 1;
    // The walk goes backwards so that removing an item does not shift the indexes still to be
    // visited.
    for (int i = combo.count() - 1; i >= 0; --i) {
        if (combo.itemData(i, kAddedRole).toBool())
            combo.removeItem(i);
    }
    // findData searches the Qt::UserRole data, the same data addItem stores below.
    int item = combo.findData(value);
    if (item < 0) {
        combo.addItem(name + QStringLiteral(" (in force)"), value);
        item = combo.count() - 1;
        combo.setItemData(item, true, kAddedRole);
        combo.setItemData(item, QStringLiteral("The setting in force, which this board's list does not offer"),
                          Qt::ToolTipRole);
    }
    combo.setCurrentIndex(item);
}

void CDialogBuilder::ShrinkFontToFit(QWidget& widget, const QString& text, int room)
{
    QFont font = widget.font();
    // Each pass lowers the size by half a point and reapplies the font, so fontMetrics measures
    // the new size. The loop stops at 6 points even if the text still does not fit.
    while (widget.fontMetrics().horizontalAdvance(text) > room && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget.setFont(font);
    }
}

QRect CDialogBuilder::MapDialogRect(const QRect& units) const
{
    // x and width scale by a quarter of the average character width, y and height by an eighth of
    // the font height; e.g. with a base of 7 by 16, 40 units across become 70 pixels and 14 units
    // down become 28.
    return QRect(MulDiv(units.x(), m_base.width(), 4), MulDiv(units.y(), m_base.height(), 8),
                 MulDiv(units.width(), m_base.width(), 4), MulDiv(units.height(), m_base.height(), 8));
}

void CDialogBuilder::Build(int templateId)
{
    const CDialogTemplate* pTemplate = CDialogTemplates::Find(templateId);
    Q_ASSERT(pTemplate);
    // An unknown id asserts in debug builds; otherwise nothing is built.
    if (pTemplate)
        Build(*pTemplate);
}

void CDialogBuilder::Build(const CDialogTemplate& dialogTemplate)
{
    // The base is measured again here, so a font set on the host after construction is used.
    m_base = BaseUnits(m_host.font());
    QSize size = MapDialogRect(QRect(0, 0, dialogTemplate.cx, dialogTemplate.cy)).size();
    if (auto* dialog = qobject_cast<QDialog*>(&m_host)) {
        dialog->setWindowTitle(QString::fromStdString(dialogTemplate.strCaption));
        dialog->setFixedSize(size);
    } else {
        m_host.setMinimumSize(size);
    }
    // Each build starts without a radio group, so radios from an earlier template never join this
    // one's group.
    m_pRadioGroup = nullptr;
    const auto& controls = dialogTemplate.aControls;
    for (size_t i = 0; i < controls.size(); ++i) {
        // This is the spin template already covered by the previous edit's spin box; the flag is
        // cleared so only that one control is skipped.
        if (m_bSkipNext) {
            m_bSkipNext = false;
            continue;
        }
        // The next template is passed along so an edit can see whether a spin follows it.
        AddControl(controls[i], i + 1 < controls.size() ? &controls[i + 1] : nullptr);
    }
    // Fitting runs after every control exists, because it moves the host's direct children onto
    // the scrolling page.
    if (auto* dialog = qobject_cast<QDialog*>(&m_host))
        FitToScreen(*dialog, size);
}

void CDialogBuilder::FitToScreen(QDialog& dialog, QSize size)
{
    // Room for the window frame and title bar the desktop adds.
    constexpr int kFrameRoom = 16;
    constexpr int kTitleRoom = 48;
    const QScreen* screen = dialog.screen();
    if (screen == nullptr)
        return;
    const QSize room = screen->availableGeometry().size() - QSize(kFrameRoom, kTitleRoom);
    // e.g. an available area of 1280 by 800 leaves room of 1264 by 752; a dialog within that is
    // left as built.
    if (size.width() <= room.width() && size.height() <= room.height())
        return;
    // Too large for this screen: the controls move onto a page that scrolls
    // inside a dialog that fits, so that every button stays in reach.
    auto* page = new QWidget;
    page->setFixedSize(size);
    const auto children = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // setParent hides a widget, so each child's hidden state is read before the move and
        // restored after it.
        const bool bHidden = child->isHidden();
        child->setParent(page);
        child->setVisible(!bHidden);
    }
    auto* scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A scroll bar's extent is added in both directions for bars that may appear, but the result
    // never exceeds the room.
    const QSize fitted(std::min(size.width() + bar, room.width()), std::min(size.height() + bar, room.height()));
    dialog.setFixedSize(fitted);
    scroll->setGeometry(0, 0, fitted.width(), fitted.height());
}

QWidget* CDialogBuilder::Control(int id) const
{
    auto it = m_controls.find(id);
    // QPointer becomes null when its widget is destroyed, so a deleted control reads as nullptr.
    return it == m_controls.end() ? nullptr : it->second.data();
}

void CDialogBuilder::AddControl(const CControlTemplate& control, const CControlTemplate* pNext)
{
    // A control with CS_GROUP ends the current radio group, so the next radio starts a new one.
    if (control.nStyle & CS_GROUP)
        m_pRadioGroup = nullptr;
    QWidget* widget = CreateWidget(control, pNext);
    widget->setEnabled(!(control.nStyle & CS_DISABLED));
    if (control.nStyle & CS_HIDDEN)
        widget->hide();
    Register(control.nId, widget);
}

void CDialogBuilder::Substitute(int id, std::function<QWidget*(QWidget& host)> make)
{
    m_substitutes[id] = std::move(make);
}

QWidget* CDialogBuilder::CreateWidget(const CControlTemplate& control, const CControlTemplate* pNext)
{
    // A substitute takes precedence over the control's kind, and the edit-and-spin pairing below
    // matches the one for built-in edits.
    if (auto it = m_substitutes.find(control.nId); it != m_substitutes.end()) {
        QWidget* widget = it->second(m_host);
        // A dialog's own spin box stands for an edit and its arrows, as the
        // builder's own spin box does.
        const bool bWithSpin = control.kind == EControlKind::Edit && pNext && pNext->kind == EControlKind::Spin;
        Place(*widget, control, bWithSpin ? pNext : nullptr);
        if (bWithSpin) {
            Register(pNext->nId, widget);
            m_bSkipNext = true;
        }
        return widget;
    }
    switch (control.kind) {
    case EControlKind::Static:
        return CreateStatic(control);
    case EControlKind::Button:
        return CreateButton(control);
    case EControlKind::Radio:
        return CreateRadio(control);
    case EControlKind::Check:
        return CreateCheck(control);
    case EControlKind::Combo:
        return CreateCombo(control);
    case EControlKind::Icon:
        return CreateIcon(control);
    case EControlKind::Spin:
        // A spin with no edit before it becomes a spin box over its own rectangle.
        return CreateSpin(control, nullptr);
    case EControlKind::Edit:
        if (pNext && pNext->kind == EControlKind::Spin)
            return CreateSpin(control, pNext);
        // An edit without a following spin leaves the switch and becomes the line edit below, as
        // does any kind not listed.
        break;
    case EControlKind::GroupBox: {
        auto* box = new QGroupBox(QString::fromStdString(control.strText), &m_host);
        Place(*box, control, nullptr);
        return box;
    }
    case EControlKind::Progress: {
        auto* bar = new QProgressBar(&m_host);
        bar->setTextVisible(false);
        Place(*bar, control, nullptr);
        return bar;
    }
    }
    auto* edit = new QLineEdit(QString::fromStdString(control.strText), &m_host);
    Place(*edit, control, nullptr);
    return edit;
}

QWidget* CDialogBuilder::CreateStatic(const CControlTemplate& control)
{
    auto* label = new QLabel(QString::fromStdString(control.strText), &m_host);
    // Text wraps where the control has room for more than one line; a
    // one-line text never wraps out of sight.
    label->setWordWrap(control.cy >= 2 * kOneLine);
    Qt::Alignment horizontal = (control.nStyle & CS_CENTER)  ? Qt::AlignHCenter
                               : (control.nStyle & CS_RIGHT) ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignTop);
    // A sunken static is framed, centred vertically and selectable with the mouse.
    if (control.nStyle & CS_SUNKEN) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(horizontal | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    Place(*label, control, nullptr);
    return label;
}

QWidget* CDialogBuilder::CreateButton(const CControlTemplate& control)
{
    auto* button = new QPushButton(QString::fromStdString(control.strText), &m_host);
    Place(*button, control, nullptr);
    auto* dialog = qobject_cast<QDialog*>(&m_host);
    // The default marking and the accept and reject wiring apply only in a QDialog host.
    if (!dialog)
        return button;
    button->setDefault(control.nStyle & CS_DEFAULT);
    // Ids 1 and 2 are the values of IDOK and IDCANCEL.
    if (control.nId == 1)
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    else if (control.nId == 2)
        QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    return button;
}

QWidget* CDialogBuilder::CreateRadio(const CControlTemplate& control)
{
    auto* radio = new QRadioButton(QString::fromStdString(control.strText), &m_host);
    if (!m_pRadioGroup)
        m_pRadioGroup = NewRadioGroup();
    // Every radio shares m_host as parent, so auto-exclusivity would make all of them exclude each
    // other across groups. The QButtonGroup does the excluding instead.
    radio->setAutoExclusive(false);
    m_pRadioGroup->addButton(radio);
    radio->setChecked(control.nStyle & CS_CHECKED);
    Place(*radio, control, nullptr);
    FitToText(*radio);
    return radio;
}

QButtonGroup* CDialogBuilder::NewRadioGroup()
{
    // Tab enters a group of radios at its checked one; the arrow keys move
    // within the group.
    auto* group = new QButtonGroup(&m_host);
    // Only the newly checked radio takes tab focus; the others in its group take focus only by
    // click.
    QObject::connect(group, &QButtonGroup::buttonToggled, group, [group](QAbstractButton* button, bool bChecked) {
        if (!bChecked)
            return;
        for (QAbstractButton* other : group->buttons())
            other->setFocusPolicy(other == button ? Qt::StrongFocus : Qt::ClickFocus);
    });
    return group;
}

QWidget* CDialogBuilder::CreateCheck(const CControlTemplate& control)
{
    auto* check = new QCheckBox(QString::fromStdString(control.strText), &m_host);
    check->setChecked(control.nStyle & CS_CHECKED);
    Place(*check, control, nullptr);
    FitToText(*check);
    return check;
}

QWidget* CDialogBuilder::CreateSpin(const CControlTemplate& edit, const CControlTemplate* pSpin)
{
    // The edit and its up-down arrows act as one control: a spin box with
    // the edit's text, placed over both rectangles and known by both ids.
    auto* spin = new QSpinBox(&m_host);
    spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Text that is not a number gives 0, and the spin box's range at this point still limits the
    // value.
    spin->setValue(QString::fromStdString(edit.strText).toInt());
    Place(*spin, edit, pSpin);
    if (pSpin) {
        Register(pSpin->nId, spin);
        // The flag makes Build pass over the spin template this widget now covers.
        m_bSkipNext = true;
    }
    return spin;
}

QWidget* CDialogBuilder::CreateCombo(const CControlTemplate& control)
{
    auto* combo = new QComboBox(&m_host);
    QString items = QString::fromStdString(control.strText);
    // Splitting an empty text would give one empty item, so an empty list adds none.
    if (!items.isEmpty())
        combo->addItems(items.split(QLatin1Char('\n')));
    Place(*combo, control, nullptr);
    // The template's height includes the dropped-down list; closed, the
    // combo box is as high as the style wants it.
    combo->resize(combo->width(), combo->sizeHint().height());
    return combo;
}

QWidget* CDialogBuilder::CreateIcon(const CControlTemplate& control)
{
    auto* label = new QLabel(&m_host);
    int extent = m_host.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &m_host);
    label->setPixmap(IconResource(QString::fromStdString(control.strText), m_host).pixmap(extent, extent));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(*label, control, nullptr);
    // The label grows to at least the icon's size even when the template rectangle is smaller.
    label->resize(label->size().expandedTo(QSize(extent, extent)));
    return label;
}

void CDialogBuilder::Place(QWidget& widget, const CControlTemplate& control, const CControlTemplate* pAttached)
{
    QRect units(control.x, control.y, control.cx, control.cy);
    // The attached rectangle widens the area to cover both; e.g. an edit at x 10, 40 wide and a
    // spin at x 50, 10 wide give x 10, 60 wide.
    if (pAttached)
        units = units.united(QRect(pAttached->x, pAttached->y, pAttached->cx, pAttached->cy));
    widget.setGeometry(MapDialogRect(units));
}

void CDialogBuilder::FitToText(QWidget& button)
{
    // Qt's check boxes and radios react to the mouse only over their mark
    // and text: they end where the text ends, so no dead area takes focus.
    button.resize(std::min(button.width(), button.sizeHint().width()), button.height());
}

void CDialogBuilder::Register(int id, QWidget* widget)
{
    // Controls with kStaticId are still created and placed, but Control cannot find them.
    if (id == kStaticId)
        return;
    // The object name and controlId property also let Qt lookups find the widget by id. A later
    // control with the same id replaces the earlier one in the map.
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    widget->setProperty("controlId", id);
    m_controls[id] = widget;
}

} // namespace varnel
