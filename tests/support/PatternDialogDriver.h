#pragma once
// Driving the pattern editor dialogs as a user does: clicks on rows and
// buttons, the pattern-kind menu, typing into a row's length field.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "patterns/gui/CPatternListBox.h"
#include "patterns/gui/CPatternListButtons.h"
#include "patterns/gui/CPatternRowDlg.h"

namespace varnel::test {

// Shows the dialog at the screen's top left as the active window, so that
// focus moves (and fields are left) as they are for a user.
inline bool Open(QWidget& dlg)
{
    dlg.move(0, 0);
    dlg.show();
    dlg.activateWindow();
    return QTest::qWaitForWindowActive(&dlg);
}

inline CPatternListBox* ListOf(QWidget& dlg)
{
    return dlg.findChild<CPatternListBox*>();
}

template <class T = QWidget> T* ControlOf(QWidget& dlg, int id)
{
    for (QWidget* w : dlg.findChildren<QWidget*>())
        if (w->property("controlId").toInt() == id && w->window() == &dlg &&
            !qobject_cast<CPatternRowDlg*>(w->parentWidget()))
            return qobject_cast<T*>(w);
    return nullptr;
}

inline QAbstractButton* ButtonOf(QWidget& dlg, int id)
{
    return ControlOf<QAbstractButton>(dlg, id);
}

// A click on the name of a row.
inline void ClickRow(QWidget& dlg, int position)
{
    QTest::mouseClick(ListOf(dlg)->Row(position)->Control(CPatternRowDlg::IDC_TITLE), Qt::LeftButton);
}

// Clicks the button and then the menu entry with that text; the place the
// menu opened at is kept in *where.
inline void ChooseKind(QWidget& dlg, int buttonId, const QString& text, QPoint* where = nullptr)
{
    bool chosen = false;
    QTimer::singleShot(0, &dlg, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        if (where)
            *where = menu->pos();
        for (QAction* action : menu->actions())
            if (action->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                chosen = true;
                return;
            }
        menu->close();
    });
    QTest::mouseClick(ButtonOf(dlg, buttonId), Qt::LeftButton);
    EXPECT_TRUE(chosen) << text.toStdString();
}

inline QLineEdit* LengthEdit(QWidget& dlg, int position)
{
    return ListOf(dlg)->Row(position)->Control(CPatternRowDlg::IDC_LENGTH)->findChild<QLineEdit*>();
}

// Selects the length field's text and types text into it.
inline void TypeLength(QWidget& dlg, int position, const QString& text)
{
    QLineEdit* edit = LengthEdit(dlg, position);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline QString ShownLength(QWidget& dlg, int position)
{
    return LengthEdit(dlg, position)->text();
}

// Which list buttons are enabled, as "RDUN" with '-' for a disabled one.
inline std::string ButtonState(QWidget& dlg)
{
    auto on = [&](int id, char c) { return ButtonOf(dlg, id)->isEnabled() ? c : '-'; };
    return {on(CPatternListButtons::IDC_REPLACE, 'R'), on(CPatternListButtons::IDC_DELETE, 'D'),
            on(CPatternListButtons::IDC_MOVE_UP, 'U'), on(CPatternListButtons::IDC_MOVE_DOWN, 'N')};
}

// Every caption, label and list entry of the dialog fits its control.
inline void ExpectTextFits(QWidget& dlg)
{
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dlg))
            continue;
        const QFontMetrics metrics(w->font());
        int need = 0;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap()) {
            text = label->text();
            need = metrics.horizontalAdvance(text);
            EXPECT_LE(need, label->contentsRect().width()) << text.toStdString();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            EXPECT_LE(button->sizeHint().width(), button->width() + 1) << text.toStdString();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                EXPECT_LE(metrics.horizontalAdvance(combo->itemText(i)), combo->width() - combo->height())
                    << combo->itemText(i).toStdString();
        }
    }
}

// Runs look at the desktop font and at a larger one (12 points); look
// gets the point size (0: the desktop's).
template <class F> void ForEachFontSize(F look)
{
    const QFont normal = QApplication::font();
    for (int points : {0, 12}) {
        QFont font = normal;
        if (points)
            font.setPointSize(points);
        QApplication::setFont(font);
        look(points);
    }
    QApplication::setFont(normal);
}

// Saves what the dialog looks like to $VARNEL_RENDER_DIR/name.png, for a
// person to look at; nothing without the variable.
inline void SaveRendering(QWidget& dlg, const QString& name)
{
    const QString dir = qEnvironmentVariable("VARNEL_RENDER_DIR");
    if (!dir.isEmpty() && QDir().mkpath(dir))
        dlg.grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace varnel::test
