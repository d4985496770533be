/*
 * Turns each print, share and rasterise request into one awaited call on the printing plug-in's
 * channel. Arguments travel as a QVariantMap keyed by name, and the reply comes back as a QVariant
 * that is converted to a bool or to decoded images. No state is kept between calls, and a
 * PlatformException thrown by the call passes through to whoever awaits the task.
 */
#include "core/platform/pdf_printing.h"

#include "core/platform/platform_call.h"

#include <engine/plugin_channels.h>

#include <QVariantMap>

namespace {
QString channel() { return QString::fromLatin1(engine::plugins::kPrintingChannel); }

// The second key varies by method: "name" to print, "filename" to share, "dpi" to rasterise.
QVariantMap arguments(const QByteArray& pdf, const QString& key, const QVariant& value) {
    QVariantMap map;
    map.insert(QStringLiteral("bytes"), pdf);
    map.insert(key, value);
    return map;
}
}  // namespace

bool PlatformPdfPrinting::readsPdf() const {
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

QCoro::Task<bool> PlatformPdfPrinting::printPages(engine::plugins::PrintablePages pages, QString name) {
    QVariantMap map;
    map.insert(QStringLiteral("pages"), QVariant::fromValue(std::move(pages)));
    map.insert(QStringLiteral("name"), name);
    const QVariant answer =
        co_await invokePlatformMethod(channel(), QString::fromLatin1(engine::plugins::kPrintingPrintPages), map);
    // An answer that holds no value converts to false, so it reads as cancelled.
    co_return answer.toBool();
}

QCoro::Task<bool> PlatformPdfPrinting::printPdf(QByteArray pdf, QString name) {
    const QVariant answer = co_await invokePlatformMethod(
        channel(), QString::fromLatin1(engine::plugins::kPrintingPrint), arguments(pdf, QStringLiteral("name"), name));
    co_return answer.toBool();
}

QCoro::Task<bool> PlatformPdfPrinting::sharePdf(QByteArray pdf, QString filename) {
    const QVariant answer =
        co_await invokePlatformMethod(channel(), QString::fromLatin1(engine::plugins::kPrintingShare),
                                      arguments(pdf, QStringLiteral("filename"), filename));
    co_return answer.toBool();
}

QCoro::Task<QList<QImage>> PlatformPdfPrinting::rasterize(QByteArray pdf, int dpi) {
    const QVariant answer = co_await invokePlatformMethod(
        channel(), QString::fromLatin1(engine::plugins::kPrintingRaster), arguments(pdf, QStringLiteral("dpi"), dpi));
    QList<QImage> pages;
    // An answer that holds no value becomes an empty list, giving no pages rather than an error.
    const QVariantList list = answer.toList();
    for (const QVariant& png : list) {
        QImage page;
        // One undecodable image fails the whole call; pages already decoded are discarded.
        if (!page.loadFromData(png.toByteArray(), "PNG"))
            throw PlatformException(QStringLiteral("invalid_image"), QStringLiteral("A page image cannot be read"));
        pages << page;
    }
    co_return pages;
}
