/*
 * Turns a list of Markdown chapter files into one PDF manual. The chapters are read and joined
 * into a single Markdown string, then parsed into a QTextDocument. Three passes then adjust that
 * document in order: heading spacing and page breaks, table borders, and picture loading and
 * scaling. The result is printed to an A4 PDF. Every step reports failure through the shared error
 * string and stops the build at the first problem.
 */
#include "CManualWriter.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

// The text width of an A4 page with the margins print() uses, in the
// document's layout units (points at 72 per inch laid out as pixels at 96).
constexpr double kTextWidth = 600.0;

bool ReadChapters(const QStringList& chapters, QString& markdown, QString& error)
{
    // Chapters are appended in list order; on a read failure the function returns at once, leaving
    // markdown holding only the chapters read so far.
    for (const QString& path : chapters) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        markdown += QString::fromUtf8(file.readAll());
        // A blank line after each chapter stops its last paragraph from running into the next
        // chapter's opening heading.
        markdown += QStringLiteral("\n\n");
    }
    return true;
}

// Every chapter (a level-one heading) but the first starts a new page;
// headings keep some air above them.
void FormatHeadings(QTextDocument& doc)
{
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A headingLevel of 0 means an ordinary paragraph, which keeps its format.
        const int level = block.blockFormat().headingLevel();
        if (level == 0)
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        // Level-one headings get no top margin because they begin a page, except the first, which
        // opens the document.
        format.setTopMargin(level == 1 ? 0 : 14);
        format.setBottomMargin(6);
        if (level == 1 && !first)
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
        // first stays true only until the first level-one heading has been handled, so only later
        // chapters get the page break.
        first = first && level != 1;
    }
}

// Tables get thin grey rules and room inside their cells.
void FormatTables(QTextDocument& doc)
{
    // Only tables that are direct children of the root frame are found; a table nested inside
    // another frame keeps its default format.
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    for (QTextFrame* frame : frames) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (table == nullptr)
            continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(3);
        format.setCellSpacing(0);
        format.setBorder(0.5);
        format.setBorderBrush(QColor(150, 150, 150));
        format.setBorderCollapse(true);
        table->setFormat(format);
    }
}

// Loads every picture from imageRoot and scales it to fit the text width.
bool PlacePictures(QTextDocument& doc, const QString& imageRoot, QString& error)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            // format.name() is the path written in the Markdown, taken relative to imageRoot.
            const QString path = imageRoot + QLatin1Char('/') + format.name();
            QImage image(path);
            if (image.isNull()) {
                error = QStringLiteral("cannot read the picture %1").arg(path);
                return false;
            }
            // Registering the loaded image under its own name means the document uses it when
            // printing instead of looking the path up itself.
            doc.addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
            // A picture 1200 pixels wide gives a scale of 0.5, so it is drawn 600 wide at half its
            // height; one 400 wide gives a scale of 1 and keeps its size, so pictures are never
            // enlarged.
            const double scale = std::min(1.0, kTextWidth / image.width());
            format.setWidth(image.width() * scale);
            format.setHeight(image.height() * scale);
            QTextCursor cursor(block);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return true;
}

} // namespace

bool CManualWriter::Write(const QStringList& chapters, const QString& imageRoot, const QString& pdfPath, QString& error)
{
    QString markdown;
    if (!ReadChapters(chapters, markdown, error))
        return false;

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    doc.setDefaultStyleSheet(QStringLiteral("code { font-family: 'DejaVu Sans Mono'; }"));
    doc.setMarkdown(markdown);
    // Headings and tables are formatted before pictures are loaded, and a missing picture aborts
    // before any PDF is written.
    FormatHeadings(doc);
    FormatTables(doc);
    if (!PlacePictures(doc, imageRoot, error))
        return false;

    QPdfWriter writer(pdfPath);
    writer.setTitle(QStringLiteral("Varnel — User's Manual"));
    writer.setCreator(QStringLiteral("Varnel"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    // print() reports no result, so success is judged afterwards by the file existing and being
    // non-empty.
    doc.print(&writer);
    if (!QFileInfo(pdfPath).exists() || QFileInfo(pdfPath).size() == 0) {
        error = QStringLiteral("cannot write %1").arg(pdfPath);
        return false;
    }
    return true;
}
