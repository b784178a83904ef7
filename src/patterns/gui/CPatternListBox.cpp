#include "patterns/gui/CPatternListBox.h"

#include "patterns/CPatternListEditor.h"
#include "patterns/gui/CPatternRowDlg.h"
#include "platform/gui/CDialogBuilder.h"

namespace varnel {

CPatternListBox::CPatternListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setUniformItemSizes(true);
    // The rows paint themselves; the list behind them is button face.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Button));
    setPalette(colours);
    // The rows' controls take the focus; the list itself never selects a
    // row on its own (a click into a row selects it).
    setFocusPolicy(Qt::NoFocus);
}

void CPatternListBox::SetEditor(CPatternListEditor* editor)
{
    m_pEditor = editor;
    Rebuild();
}

int CPatternListBox::RowHeight() const
{
    return (CDialogBuilder::BaseUnits(font()).height() * 14 + 4) / 8;
}

void CPatternListBox::Rebuild()
{
    // Old rows are deleted later by the list; they must not write into the
    // editor's new entries meanwhile.
    for (int i = 0; i < count(); ++i)
        if (CPatternRowDlg* row = Row(i))
            row->Detach();
    const QSignalBlocker quiet(this);
    clear();
    if (!m_pEditor)
        return;
    for (int i = 0; i < m_pEditor->GetCount(); ++i) {
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(viewport()->width(), RowHeight()));
        auto* row = new CPatternRowDlg(*m_pEditor, i, this);
        connect(row, &CPatternRowDlg::Clicked, this, &CPatternListBox::Select);
        setItemWidget(item, row);
    }
    ShowSelection();
}

CPatternRowDlg* CPatternListBox::Row(int position) const
{
    QListWidgetItem* it = item(position);
    return it ? qobject_cast<CPatternRowDlg*>(itemWidget(it)) : nullptr;
}

void CPatternListBox::CommitEdits()
{
    for (int i = 0; i < count(); ++i)
        if (CPatternRowDlg* row = Row(i))
            row->CommitLength();
}

void CPatternListBox::Select(int position)
{
    if (!m_pEditor)
        return;
    m_pEditor->Select(position);
    ShowSelection();
    emit SelectionChanged();
}

void CPatternListBox::ShowSelection()
{
    const int selected = m_pEditor ? m_pEditor->GetSelected() : -1;
    for (int i = 0; i < count(); ++i)
        if (CPatternRowDlg* row = Row(i))
            row->SetSelected(i == selected);
    const QSignalBlocker quiet(this);
    setCurrentRow(selected);
    if (selected >= 0)
        scrollToItem(item(selected));
}

} // namespace varnel
