#pragma once

#include <QString>
#include <QStringList>

// Builds the user's manual: the Markdown chapters, in order, laid out as one
// document (each chapter on a new page, pictures scaled to the text width)
// and printed to a PDF with page numbers.
class CManualWriter {
public:
    // imageRoot is the folder relative image paths in the chapters start
    // from. Returns false and fills error when a chapter or picture cannot
    // be read or the PDF cannot be written.
    bool Write(const QStringList& chapters, const QString& imageRoot, const QString& pdfPath, QString& error);
};
