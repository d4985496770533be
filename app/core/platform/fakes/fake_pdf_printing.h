#pragma once
// Test double of PdfPrinting: records what was printed and shared, answers the configured results. Pages the
// application paints are printed into a PDF document of their own, as a printer that writes PDF files would.
#include "core/platform/pdf_printing.h"
#include "core/platform/platform_exception.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

class FakePdfPrinting : public PdfPrinting {
public:
    struct Document {
        QByteArray bytes;
        QString name;          // the print name or the share file name
        int paintedPages = 0;  // printed with printPages: how many pages it painted
    };

    bool readsPdf() const override { return pdfReadable; }
    QCoro::Task<bool> printPages(engine::plugins::PrintablePages pages, QString name) override {
        printed << Document{pintadas(pages), name, pages.count};
        if (failure) throw *failure;
        co_return printResult;
    }
    QCoro::Task<bool> printPdf(QByteArray pdf, QString name) override {
        printed << Document{pdf, name};
        if (failure) throw *failure;
        co_return printResult;
    }
    QCoro::Task<bool> sharePdf(QByteArray pdf, QString filename) override {
        shared << Document{pdf, filename};
        if (failure) throw *failure;
        co_return shareResult;
    }
    QCoro::Task<QList<QImage>> rasterize(QByteArray pdf, int dpi = 96) override {
        rasterized << pdf;
        lastDpi = dpi;
        if (failure) throw *failure;
        co_return pages;
    }

    // False stands for Windows, where PDF documents are not read.
    bool pdfReadable = true;
    QList<Document> printed;
    QList<Document> shared;
    QList<QByteArray> rasterized;
    int lastDpi = 0;
    bool printResult = true;
    bool shareResult = true;
    QList<QImage> pages;
    std::optional<PlatformException> failure;

private:
    static QByteArray pintadas(const engine::plugins::PrintablePages& pages) {
        QByteArray bytes;
        QBuffer salida(&bytes);
        salida.open(QIODevice::WriteOnly);
        QPdfWriter w(&salida);
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(pages.size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (int i = 0; i < pages.count; ++i) {
            if (i > 0) w.newPage();
            if (pages.paint) pages.paint(p, i);
        }
        return bytes;
    }
};
