#pragma once
// Pages the application paints itself (its documents), handed to the printing plug-in inside a QVariant: the plug-in
// owns the print dialog and the printer, the application the painting.
#include <QMetaType>
#include <QSizeF>

#include <functional>

class QPainter;

namespace engine::plugins {

struct PrintablePages {
    int count = 0;
    QSizeF size;  // of every page, in points
    // Paints page `index` (from 0) with the painter at 1 unit = 1 pt from the page's top left corner, on a device of
    // 72 dpi (the resolution the application measured its text at; the painter's transform may scale).
    std::function<void(QPainter&, int index)> paint;
};

}  // namespace engine::plugins

Q_DECLARE_METATYPE(engine::plugins::PrintablePages)
