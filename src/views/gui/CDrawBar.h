#pragma once
#include "views/ViewColor.h"
#include "views/gui/CLabelEdit.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

namespace varnel {

class CDrawFrame;

// Base of the two bars of a frame: a grey strip with a thin sunken edge that
// draws, in yellow, what its frame's current view type asks for. The bar
// keeps the values the views report (positions, units, the trigger) and
// repaints from them; a mouse press on it gives the keyboard focus to the
// frame, which passes it to its view.
class CDrawBar : public QWidget {
    Q_OBJECT
public:
    explicit CDrawBar(CDrawFrame* frame);
    ~CDrawBar() override;

    // Stores the value of kind 0, 1 or 2; repaints the whole bar if asked.
    virtual void SetValue(int kind, int value, bool bRepaint);
    virtual void SetTriggerX(int x);
    // The frame's view type; closes an open editor without committing it.
    virtual void SetMode(int viewType);
    // Unit size in pixels and visible units reported by the view of viewType.
    virtual void SetUnits(int unitPixels, int visibleUnits, int viewType);
    void SetTriggerOffset(int n);

    int GetMode() const { return m_nMode; }
    int GetValue(int kind) const { return kind >= 0 && kind < 3 ? m_anValue[kind] : 0; }
    // The open in-place editor, or nullptr.
    CLabelEdit* GetEditor() const { return m_pEdit; }

    CDrawFrame* m_pFrame;
    QFont m_font;
    ViewColor m_crText = Rgb(255, 255, 0);
    ViewColor m_crBack = Rgb(128, 128, 128);
    int m_cxChar = 7;
    int m_cyChar = 15;
    int m_nMode = 0;
    int m_anValue[3] = {0, 0, 0};
    int m_nTriggerOffset = 0;
    int m_nTriggerX = 0;
    int m_anUnitPixels[3] = {0, 0, 0};
    int m_anUnits[3] = {0, 0, 0};

protected:
    // Opens the in-place editor over rc with text; protect leading
    // characters cannot be changed (-1: none).
    void OpenEditor(const QRect& rc, const QString& text, int protect, int selStart);
    // Closes an open editor; with bCommit its text goes to Commit first.
    void CloseEditor(bool bCommit);
    // What the bar does with a committed editor text.
    virtual void Commit(const std::string&) {}

    // Fills the bar with its background and draws the sunken edge.
    void PaintBackground(QPainter& p);
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<CLabelEdit> m_pEdit;
};

} // namespace varnel
