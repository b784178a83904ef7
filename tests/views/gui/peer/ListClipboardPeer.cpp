// One side of the clipboard exchange between two running instances: a list
// view over a pod of its own, on the window application's platform (the
// desktop clipboard).
//
//   list_clipboard_peer copy MARK   Select All and Copy in a list view of a
//                                   16-bit pod holding 0x12AB, 0x3456,
//                                   0xBEEF; create the file MARK, then keep
//                                   serving the clipboard until killed (at
//                                   most 30 s).
//   list_clipboard_peer paste       Paste at the first row of a list view of
//                                   a 16-bit pod of three zeros and print the
//                                   pod's samples in hexadecimal, one a line.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/gui/CQtPlatform.h"
#include "support/CRecordingViewFrame.h"
#include "support/CVectorPods.h"
#include "views/gui/CListWnd.h"

using namespace varnel;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CQtPlatform platform;
    CPlatformScope scope(platform);
    if (argc < 2)
        return 2;
    const bool bCopy = std::strcmp(argv[1], "copy") == 0;
    test::CVectorPods pods;
    pods.AddPod(16, bCopy ? std::vector<uint32_t>{0x12AB, 0x3456, 0xBEEF} : std::vector<uint32_t>{0, 0, 0});
    test::CRecordingViewFrame frame(&pods);
    CListWnd view(&frame);
    view.resize(400, 200);
    view.show();
    view.Recalc();
    if (bCopy) {
        if (argc < 3)
            return 2;
        view.SelectAll();
        view.Copy();
        QFile mark(QString::fromLocal8Bit(argv[2]));
        if (!mark.open(QIODevice::WriteOnly))
            return 1;
        mark.close();
        QTimer::singleShot(30000, &app, &QApplication::quit);
        return app.exec();
    }
    view.SetCaret(0, 0);
    view.Paste();
    for (int i = 0; i < pods.GetLength(0); ++i)
        std::printf("%04X\n", pods.GetSample(0, i));
    return 0;
}
