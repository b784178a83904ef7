#pragma once
// A timing view of 1920 x 1080 client pixels over a pod source, shown
// offscreen with a recording frame, and the image it paints into.
#include "data/IPodSource.h"
#include "support/CRecordingViewFrame.h"
#include "views/gui/CTimingWnd.h"

#include <QApplication>
#include <QImage>

#include <cstdint>

namespace bench {

struct ViewRig {
    explicit ViewRig(varnel::IPodSource* pods) : frame(pods), view(&frame)
    {
        view.resize(1920 + 20, 1080 + 20);
        view.show();
        QApplication::processEvents();
        view.resize(view.size() + (QSize(1920, 1080) - view.viewport()->size()));
        QApplication::processEvents();
        view.Recalc();
        image = QImage(view.m_rcClient.size(), QImage::Format_RGB32);
    }
    void SetSamplesPerCell(int spc)
    {
        while (view.m_nSamplesPerCell > spc)
            view.TimeInc();
        while (view.m_nSamplesPerCell < spc)
            view.TimeDec();
    }
    // Scrolls page by page from the first to the last sample, painting
    // every page, as a user holding Page Down would; returns the pages.
    int64_t ScrollEndToEnd()
    {
        int64_t pages = 0;
        view.SetPosH(view.m_nMinH);
        do {
            view.RenderTo(image);
            ++pages;
        } while (view.SetPosH(view.GetPosition() + view.m_nPageH));
        return pages;
    }

    varnel::test::CRecordingViewFrame frame;
    varnel::CTimingWnd view;
    QImage image;
};

} // namespace bench
