#include "printing_backend.h"

#include "page_printing.h"

#include <engine/platform_channel.h>
#include <engine/plugin_channels.h>
#include <engine/plugin_registrar.h>

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

// Qt PDF is not built for Windows: there a PDF the application did not paint opens in the system's viewer, and the
// bytes of one are neither printed nor rasterised here.
#ifndef Q_OS_WIN
#define MORVANTEL_LEE_PDF 1
#include <QPainter>
#include <QPdfDocument>
#endif

namespace {

using namespace engine;

QWidget* dialogParent(PluginRegistrar* registrar) {
    QWidget* view = registrar->view();
    return view ? view->window() : nullptr;
}

#ifdef MORVANTEL_LEE_PDF
std::unique_ptr<QPdfDocument> loadPdf(const QByteArray& bytes) {
    auto document = std::make_unique<QPdfDocument>();
    auto* buffer = new QBuffer(document.get());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    document->load(buffer);
    if (document->status() != QPdfDocument::Status::Ready || document->pageCount() < 1) return nullptr;
    return document;
}

QImage renderPage(QPdfDocument& document, int page, double dpi) {
    const QSizeF points = document.pagePointSize(page);
    const QSize pixels(std::max(1, qRound(points.width() * dpi / 72.0)),
                       std::max(1, qRound(points.height() * dpi / 72.0)));
    QImage image = document.render(page, pixels);
    // PDF pages are paper: no transparency in what is shown or printed.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, image);
    return paper;
}

void printDocument(QPdfDocument& document, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer)) return;
    // Rendered at no more than 300 dpi: enough for documents and receipts, bounded in memory.
    const double dpi = std::min(300, printer.resolution());
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0) printer.newPage();
        const QImage image = renderPage(document, page, dpi);
        const QRect area = painter.viewport();
        QSize target = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(area.topLeft(), target), image);
    }
    painter.end();
}
#endif

// Print the application's pages, save ("share") PDF bytes, print and rasterise them. The dialogs are window-modal and
// open without a nested loop of ours: a call is handled on a turn of the event loop of its own (on Windows the
// system's print dialog runs its own modal loop inside open(), with nothing of the caller's under it); the answer
// comes when the user closes them, on a later turn.
class PrintingPlugin : public QObject {
public:
    explicit PrintingPlugin(PluginRegistrar* registrar) : QObject(registrar), m_registrar(registrar) {
        PlatformChannel(QString::fromLatin1(plugins::kPrintingChannel), registrar->messenger())
            .setMethodCallHandler([this](const MethodCall& call, MethodReply reply) { handle(call, reply); }, this);
    }

private:
    void handle(const MethodCall& call, const MethodReply& reply) {
        const QVariantMap args = call.argument.toMap();
        if (call.method == QLatin1String(plugins::kPrintingPrintPages)) {
            const QVariant pages = args.value(QStringLiteral("pages"));
            if (!pages.canConvert<plugins::PrintablePages>() || pages.value<plugins::PrintablePages>().count < 1) {
                reply.error(QStringLiteral("invalid_pages"), QStringLiteral("No pages to print"));
                return;
            }
            printPages(pages.value<plugins::PrintablePages>(), args.value(QStringLiteral("name")).toString(), reply);
            return;
        }
        const QByteArray bytes = args.value(QStringLiteral("bytes")).toByteArray();
        if (call.method == QLatin1String(plugins::kPrintingShare)) {
            // Only written as it came: a look at its start is all it takes, and no reader of PDF is loaded.
            if (!bytes.startsWith("%PDF-"))
                reply.error(QStringLiteral("invalid_pdf"), QStringLiteral("The bytes are not a PDF document"));
            else
                sharePdf(bytes, args.value(QStringLiteral("filename")).toString(), reply);
            return;
        }
#ifdef MORVANTEL_LEE_PDF
        const bool print = call.method == QLatin1String(plugins::kPrintingPrint);
        const bool raster = call.method == QLatin1String(plugins::kPrintingRaster);
        if (print || raster) {
            std::shared_ptr<QPdfDocument> document = loadPdf(bytes);
            if (!document)
                reply.error(QStringLiteral("invalid_pdf"), QStringLiteral("The bytes are not a readable PDF document"));
            else if (raster)
                rasterize(*document, args, reply);
            else
                printPdf(std::move(document), args.value(QStringLiteral("name")).toString(), reply);
            return;
        }
#endif
        reply.notImplemented();
    }

#ifdef MORVANTEL_LEE_PDF
    static void rasterize(QPdfDocument& document, const QVariantMap& args, const MethodReply& reply) {
        const int dpi = std::clamp(args.value(QStringLiteral("dpi"), 96).toInt(), 10, 600);
        QVariantList pages;
        for (int page = 0; page < document.pageCount(); ++page) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            renderPage(document, page, dpi).save(&buffer, "PNG");
            pages << png;
        }
        reply.success(pages);
    }

    void printPdf(std::shared_ptr<QPdfDocument> document, const QString& name, const MethodReply& reply) {
        openPrintDialog(
            name, 0,
            [document, reply](QPrinter& printer) {
                printDocument(*document, printer);
                reply.success(printer.printerState() != QPrinter::Error);
            },
            reply);
    }
#endif

    void printPages(const plugins::PrintablePages& pages, const QString& name, const MethodReply& reply) {
        openPrintDialog(
            name, pages.count,
            [pages, reply](QPrinter& printer) {
                if (printing::printPages(printer, pages))
                    reply.success(true);
                else
                    reply.error(QStringLiteral("print_failed"),
                                QStringLiteral("The printer did not print: ") + printer.printerName());
            },
            reply);
    }

    // The print dialog for the document `name` of `pageCount` pages (0: not known, no range to choose); `print` paints
    // onto the printer chosen and answers, a cancel answers false.
    void openPrintDialog(const QString& name, int pageCount, std::function<void(QPrinter&)> print,
                         const MethodReply& reply) {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(name.isEmpty() ? QStringLiteral("Documento") : name);
        auto* dialog = new QPrintDialog(printer.get(), dialogParent(m_registrar));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("printingPrintDialog"));
        if (pageCount > 0) {
            dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
            dialog->setMinMax(1, pageCount);
        }
        // The printer and what it prints live as long as the dialog's connections.
        connect(dialog, &QDialog::finished, dialog, [printer, print = std::move(print), reply](int result) {
            if (result == QDialog::Accepted)
                print(*printer);
            else
                reply.success(false);
        });
        dialog->open();
    }

    void sharePdf(const QByteArray& bytes, const QString& filename, const MethodReply& reply) {
        // Only a file name is taken from the caller; the folder is the user's choice.
        QString proposed = QFileInfo(filename).fileName();
        if (proposed.isEmpty()) proposed = QStringLiteral("documento.pdf");
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        auto* dialog = new QFileDialog(dialogParent(m_registrar), QStringLiteral("Guardar PDF"),
                                       QDir(folder).filePath(proposed), QStringLiteral("PDF (*.pdf)"));
        dialog->setObjectName(QStringLiteral("printingShareDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setDefaultSuffix(QStringLiteral("pdf"));
        connect(dialog, &QDialog::finished, dialog, [dialog, bytes, reply](int result) {
            const QStringList files = dialog->selectedFiles();
            if (result != QDialog::Accepted || files.isEmpty()) {
                reply.success(false);
                return;
            }
            QSaveFile file(files.first());
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
                reply.error(QStringLiteral("write_failed"), file.errorString());
                return;
            }
            reply.success(true);
        });
        dialog->open();
    }

    PluginRegistrar* m_registrar;
};

}  // namespace

extern "C" void morvantel_printing_backend_register(engine::PluginRegistrar* registrar) {
    if (registrar) new PrintingPlugin(registrar);
}
