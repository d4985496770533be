/*
 * Prints the chosen pages through one painter, all at the same scale. Pages are picked before
 * painting begins, so an empty choice succeeds without starting a print job.
 */
#include "page_printing.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <vector>

namespace printing {

bool printPages(QPrinter& printer, const engine::plugins::PrintablePages& pages) {
    if (!pages.paint || pages.size.isEmpty()) return false;
    std::vector<int> chosen;
    const QPageRanges range = printer.pageRanges();
    // Page ranges count from 1, the paint callback from 0: range 2-3 chooses indices 1 and 2.
    for (int n = 0; n < pages.count; ++n)
        if (range.isEmpty() || range.contains(n + 1)) chosen.push_back(n);
    if (chosen.empty()) return true;
    // Laid out at 72 dpi, painted at 72 dpi: the printer's engine scales to its own resolution, in vectors.
    printer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = painter.viewport();
    // The smaller ratio lets both sides fit: a 595 x 842 page on a 612 x 792 area gets 792 / 842,
    // about 0.94.
    const qreal scale = std::min(area.width() / pages.size.width(), area.height() / pages.size.height());
    for (size_t i = 0; i < chosen.size(); ++i) {
        // begin has already opened the first sheet, so only later pages ask for a new one.
        if (i > 0 && !printer.newPage()) break;
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        pages.paint(painter, chosen[i]);
        painter.restore();
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

}  // namespace printing
