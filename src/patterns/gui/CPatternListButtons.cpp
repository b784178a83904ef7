/*
 * Wires the pattern list box and the list buttons to the editor. A button click first commits
 * lengths typed into the rows, then runs an editor action. When the action reports a change, the
 * rows are remade and the buttons enabled again from the editor's rules. SubstituteList must run
 * before the template is built, because the constructor fetches the list box by its id.
 */
#include "patterns/gui/CPatternListButtons.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include "patterns/CPatternListEditor.h"
#include "patterns/gui/CPatternListBox.h"
#include "platform/gui/CDialogBuilder.h"

namespace varnel {

void CPatternListButtons::SubstituteList(CDialogBuilder& builder, CPatternListBox** list)
{
    // The dialog's pointer is set when the builder makes control 1110, which lets the dialog reach
    // the list box later.
    builder.Substitute(IDC_LIST, [list](QWidget& host) { return *list = new CPatternListBox(&host); });
}

CPatternListButtons::CPatternListButtons(CDialogBuilder& builder, CPatternListEditor& editor, QObject* parent)
    : QObject(parent), m_builder(builder), m_editor(editor), m_pList(builder.Get<CPatternListBox>(IDC_LIST))
{
    // The arrow buttons show arrows.
    const std::pair<int, QStyle::StandardPixmap> arrows[] = {{IDC_MOVE_UP, QStyle::SP_ArrowUp},
                                                             {IDC_MOVE_DOWN, QStyle::SP_ArrowDown}};
    // Each arrow button's tooltip also serves as its accessible name.
    for (const auto& [id, pixmap] : arrows) {
        auto* button = builder.Get<QAbstractButton>(id);
        button->setIcon(button->style()->standardIcon(pixmap));
        button->setToolTip(id == IDC_MOVE_UP ? QStringLiteral("Move up") : QStringLiteral("Move down"));
        button->setAccessibleName(button->toolTip());
    }
    // A template without Insert or Replace returns no button, and that button is skipped.
    for (const auto& [id, make] :
         {std::pair{IDC_INSERT, &CPatternListEditor::Insert}, std::pair{IDC_REPLACE, &CPatternListEditor::Replace}})
        if (auto* button = builder.Get<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, [this, button, make] { ChooseKind(*button, make); });
    Connect(IDC_DELETE, &CPatternListEditor::Delete);
    Connect(IDC_MOVE_UP, &CPatternListEditor::MoveUp);
    Connect(IDC_MOVE_DOWN, &CPatternListEditor::MoveDown);
    // A new selection only changes which buttons apply; the rows stay as they are.
    connect(m_pList, &CPatternListBox::SelectionChanged, this, &CPatternListButtons::UpdateButtons);
    // SetEditor rebuilds the rows, so the list is filled before the buttons are first enabled.
    m_pList->SetEditor(&editor);
    UpdateButtons();
}

void CPatternListButtons::Refresh()
{
    m_pList->Rebuild();
    UpdateButtons();
}

void CPatternListButtons::Connect(int id, bool (CPatternListEditor::*action)())
{
    connect(m_builder.Get<QAbstractButton>(id), &QAbstractButton::clicked, this, [this, action] {
        // Committing first keeps a typed length that the rows remade after the action would
        // otherwise drop.
        m_pList->CommitEdits();
        if ((m_editor.*action)())
            Refresh();
    });
}

void CPatternListButtons::ChooseKind(QAbstractButton& button, bool (CPatternListEditor::*make)(int))
{
    // A length typed into the selected row is the new pattern's length.
    m_pList->CommitEdits();
    QMenu menu(&button);
    // An entry with command 0 becomes a separator; every other entry carries its command as the
    // action's data.
    for (const CPatternListEditor::CMenuEntry& entry : CPatternListEditor::KindMenu()) {
        if (entry.nCommand == 0)
            menu.addSeparator();
        else
            menu.addAction(QString::fromStdString(entry.strText))->setData(entry.nCommand);
    }
    // The menu lives on the stack, so m_pMenu points to it only while exec runs.
    m_pMenu = &menu;
    QAction* chosen = menu.exec(button.mapToGlobal(QPoint(button.width(), 0)));
    // The chosen command minus FirstKindCommand is the kind passed to Insert or Replace.
    m_pMenu = nullptr;
    // A pattern that cannot be made (no memory, the file dialog cancelled)
    // leaves the list as it was.
    if (chosen && (m_editor.*make)(chosen->data().toInt() - CPatternListEditor::FirstKindCommand))
        Refresh();
}

void CPatternListButtons::UpdateButtons()
{
    // Insert is never disabled here; it stays enabled whatever the selection.
    const CPatternListEditor::CButtons buttons = m_editor.Buttons();
    Enable(IDC_REPLACE, buttons.bReplace);
    Enable(IDC_DELETE, buttons.bDelete);
    Enable(IDC_MOVE_UP, buttons.bMoveUp);
    Enable(IDC_MOVE_DOWN, buttons.bMoveDown);
}

void CPatternListButtons::Enable(int id, bool enabled)
{
    // An id the template lacks gives no control and is skipped.
    if (QWidget* control = m_builder.Control(id))
        control->setEnabled(enabled);
}

} // namespace varnel
