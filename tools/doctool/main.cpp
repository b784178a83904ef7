// varnel-doctool: the build's helper for the documents that ship with
// Varnel.
//   varnel-doctool manual OUT.pdf IMAGE_ROOT CHAPTER.md...
//   varnel-doctool icon IN.svg SIZE OUT.png
#include "CIconRenderer.h"
#include "CManualWriter.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Dropping the first argument, the program path, leaves args[0] as the command word.
    const QStringList args = app.arguments().mid(1);
    QString error;
    bool ok = false;
    if (args.size() >= 4 && args[0] == QLatin1String("manual")) {
        // The manual needs at least one chapter: args[1] is the PDF, args[2] the image root, and
        // the rest are chapters in order.
        ok = CManualWriter().Write(args.mid(3), args[2], args[1], error);
    } else if (args.size() == 4 && args[0] == QLatin1String("icon")) {
        bool isNumber = false;
        const int size = args[2].toInt(&isNumber);
        // Because of short-circuiting, an invalid size never reaches Render; the error text is
        // only replaced when the size itself is invalid.
        ok = isNumber && size > 0 && CIconRenderer().Render(args[1], size, args[3], error);
        if (!isNumber || size <= 0)
            error = QStringLiteral("the size must be a positive number");
    } else {
        error =
            QStringLiteral("usage: varnel-doctool manual OUT.pdf IMAGE_ROOT CHAPTER.md... | icon IN.svg SIZE OUT.png");
    }
    if (!ok)
        std::fprintf(stderr, "varnel-doctool: %s\n", qPrintable(error));
    // The process exits with 0 on success and 1 on any failure, including a usage error.
    return ok ? 0 : 1;
}
