#pragma once
// Printing the pages the application paints (its documents), sharing (saving) PDF documents, and printing and
// rasterising PDF documents the application did not paint (a pet's studies).
#include <engine/printable_pages.h>

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QString>

class PdfPrinting {
public:
    virtual ~PdfPrinting() = default;
    // Whether printPdf and rasterize are there: they read the document's pages, with Qt PDF, which is not built for
    // Windows. Where they are not, a PDF is opened in the system's viewer (visor_del_sistema.h).
    virtual bool readsPdf() const = 0;
    // The print dialog, then `pages` painted onto the printer chosen, as vectors: each fitted into the printable area
    // of the paper chosen, only those of the range chosen. True printed, false cancelled; PlatformException
    // "print_failed" when the printer does not print. `name` names the print job.
    virtual QCoro::Task<bool> printPages(engine::plugins::PrintablePages pages, QString name) = 0;
    // The print dialog, then the pages of the PDF document to the chosen printer. True printed, false cancelled.
    virtual QCoro::Task<bool> printPdf(QByteArray pdf, QString name) = 0;
    // Hands the document to the user under the proposed file name (a save dialog on the desktop).
    // True saved, false cancelled.
    virtual QCoro::Task<bool> sharePdf(QByteArray pdf, QString filename) = 0;
    // Every page as an image at the given resolution (a preview).
    virtual QCoro::Task<QList<QImage>> rasterize(QByteArray pdf, int dpi = 96) = 0;
    // All three fail with PlatformException: "invalid_pdf" for bytes that are not a PDF document (sharing only
    // looks for the "%PDF-" that starts one), "write_failed" when the chosen file cannot be written.
};

// Over the printing plug-in.
class PlatformPdfPrinting : public PdfPrinting {
public:
    bool readsPdf() const override;
    QCoro::Task<bool> printPages(engine::plugins::PrintablePages pages, QString name) override;
    QCoro::Task<bool> printPdf(QByteArray pdf, QString name) override;
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString filename) override;
    QCoro::Task<QList<QImage>> rasterize(QByteArray pdf, int dpi = 96) override;
};
