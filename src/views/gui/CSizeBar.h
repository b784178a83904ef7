#pragma once
#include "views/gui/CDrawBar.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

class QToolButton;

namespace varnel {

// The top bar of a frame. Timing mode: the position and scale texts and the
// trigger marker (or an arrow when the trigger lies outside the view). List
// mode: one header per pod column over the list view and the caption of the
// location column. The size button at its right end maximises the pane.
class CSizeBar : public CDrawBar {
    Q_OBJECT
public:
    explicit CSizeBar(CDrawFrame* frame);

    void SetPositionText(const std::string& text);
    void SetScaleText(const std::string& text);
    // The timing view's cursor readout, right of the scale text.
    void SetCursorText(const std::string& text);
    void SetRadix(bool bHex);
    // The list view's pod columns: characters per pod and the first visible
    // character column (scrolls the headers).
    void SetListLayout(int charsPerPod, int firstColumn);
    // Shows the size button picture of the pane's state.
    void SetMaximized(bool bMaximized);

    void SetTriggerX(int x) override;

    QString GetPositionText() const { return m_szPosition; }
    QString GetScaleText() const { return m_szScale; }
    QString GetCursorText() const { return m_szCursor; }
    bool IsHex() const { return m_bHex; }
    QToolButton* GetSizeButton() const { return m_pSizeButton; }

    // Where the position, scale and cursor texts are drawn, as last laid
    // out; each rectangle holds its text, shortened with "…" where needed.
    QRect m_arcText[3];

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintTiming(QPainter& p);
    void PaintList(QPainter& p);
    // The row of texts along the top: one character cell high.
    QRect TextRowRect() const;
    // Places the three texts for the painter's font.
    void LayoutTexts(const QFontMetrics& fm);

    QString m_szPosition;
    QString m_szScale;
    QString m_szCursor;
    bool m_bHex = false;
    int m_nListOffset = 0;
    int m_nCharsPerPod = 8;
    QToolButton* m_pSizeButton;
};

} // namespace varnel
