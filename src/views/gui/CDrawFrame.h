#pragma once
#include "views/CChannelTable.h"
#include "views/IViewFrame.h"

#include <QFont>
#include <array>
#include <QWidget>

namespace varnel {

class CAnalogWnd;
class CDrawWnd;
class CListWnd;
class CLabelBar;
class CSizeBar;
class CTimingWnd;
class IPaneHost;
class IPodSource;

// The data area of a pane: a top bar (position and scale texts, trigger
// marker or pod headers, the size button), a left bar (channel labels or
// list locations) and three data views of which one is shown. The frame owns
// the pane's channel table, hands the views the pane's pods, keeps the bars
// and the hidden views in step with the view that moved, and passes moves to
// the partner frame of the other pane while synchronised scrolling or
// difference marking is on.
class CDrawFrame : public QWidget, public IViewFrame {
    Q_OBJECT
public:
    explicit CDrawFrame(QWidget* parent = nullptr);
    ~CDrawFrame() override;

    // The pods the views show (not owned; nullptr: no data) and the host
    // that answers compare questions (not owned; may be nullptr).
    void SetPods(IPodSource* pods);
    void SetHost(IPaneHost* host) { m_pHost = host; }
    // The frame of the other pane, for synchronised scrolling.
    void SetPartner(CDrawFrame* partner) { m_pPartner = partner; }
    CDrawFrame* GetPartner() const { return m_pPartner; }

    void SetViewType(int type);
    int GetViewType() const { return m_nViewType; }
    // Sums the pods' widths into the channel table and redraws every view.
    void RebuildChannels();
    // The pods now hold other data (a capture, a move): what the views keep
    // about the data is dropped.
    void DataReplaced();
    int GetVisibleChannelCount() const { return m_channels.GetVisibleChannelCount(); }
    int GetVisibleChannel(int n) const { return m_channels.GetVisibleChannel(n); }
    ChannelInfo* GetChannels() { return m_channels.GetChannels(); }
    int GetChannelCount() const { return m_channels.GetChannelCount(); }

    // On: every view takes the current view's position as its offset.
    void SetSyncScroll(bool bOn);
    void SetCompareMarking(bool bOn, int nOffset);
    // The current view's position (timing and analog: first cell, list:
    // first row).
    int GetPosition() const;
    // Moves the current view to pos plus its offset; with pFrom the request
    // goes to the partner frame instead. The moved view does not pass it on.
    void ScrollTo(int pos, CDrawWnd* pFrom = nullptr);

    bool IsMaximized() const { return m_bMaximized; }
    // Toggles the maximised state (frame double-click, the size button).
    void ToggleMaximized();

    CDrawWnd* GetCurrentView() const { return m_pCurView; }
    CTimingWnd* GetTimingView() const { return m_pTiming; }
    CListWnd* GetListView() const { return m_pList; }
    CAnalogWnd* GetAnalogView() const { return m_pAnalog; }
    CSizeBar* GetSizeBar() const { return m_pSizeBar; }
    CLabelBar* GetLabelBar() const { return m_pLabelBar; }
    const QFont& GetViewFont() const { return m_font; }

    // IViewFrame
    IPodSource* GetPods() override { return m_pPods; }
    CChannelTable& GetChannelTable() override { return m_channels; }
    void OnViewScrolled(int value, int axis, int pos) override;
    void ScrollPartner(int pos) override;
    void SetTriggerOffset(int n) override;
    void SetTriggerX(int x) override;
    void SetPositionText(const std::string& text) override;
    void SetScaleText(const std::string& text) override;
    void SetCursorText(const std::string& text) override;
    void SetBarUnits(ViewBar bar, int unitPixels, int visibleUnits, int viewType) override;
    void SetBarValue(ViewBar bar, int kind, int value, bool repaint) override;
    void ReportSelection(int kind, int row) override;
    bool IsSame(int index) override;
    int SameRunEnd(int index, int limit, bool& same) override;
    void EndCompareMarking() override;
    void MarkModified() override;
    void SamplesEdited(int from, int to) override;
    void SavePod(int pod) override;
    void SetListLayout(int charsPerPod, int firstColumn) override;

    // Pixel sizes of the bars.
    static constexpr int LabelWidth = 75;
    static constexpr int BarHeight = 24;

signals:
    // The pane hides its control panel while maximised.
    void MaximizeToggled(bool bMaximized);
    // The pane's From/To fields (kinds as in IViewFrame::ReportSelection).
    void SelectionReported(int kind, int row);
    // An edit in a view changed the pane's data.
    void Modified();
    // Save one pod; -1: the pane asks which.
    void SavePodRequested(int pod);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void Layout();
    // The three views in creation order.
    std::array<CDrawWnd*, 3> Views() const;

    bool m_bMaximized = false;
    int m_nViewType = 0;
    CDrawFrame* m_pPartner = nullptr;
    CDrawWnd* m_pCurView = nullptr;
    // Children, owned through Qt parenthood.
    CListWnd* m_pList = nullptr;
    CAnalogWnd* m_pAnalog = nullptr;
    CTimingWnd* m_pTiming = nullptr;
    CLabelBar* m_pLabelBar = nullptr;
    CSizeBar* m_pSizeBar = nullptr;
    IPodSource* m_pPods = nullptr;
    bool m_bEditReported = false; // the pending MarkModified told its samples
    IPaneHost* m_pHost = nullptr;
    CChannelTable m_channels;
    QFont m_font;
};

} // namespace varnel
