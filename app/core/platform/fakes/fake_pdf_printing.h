#pragma once
// Test double of PdfPrinting: records what was printed and shared, answers the configured results.
#include "core/platform/pdf_printing.h"
#include "core/platform/platform_exception.h"

#include <optional>

class FakePdfPrinting : public PdfPrinting {
public:
    struct Document {
        QByteArray bytes;
        QString name;  // the print name or the share file name
    };

    bool readsPdf() const override { return pdfReadable; }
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
};
