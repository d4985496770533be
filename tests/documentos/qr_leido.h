/*
 * Finds the QR codes of an image with zbar and gives back the text and a level character for each.
 * leerQr makes a grey copy of the page and hands its pixels to zbar; for each symbol found, the
 * reported points go to nivel, which measures the symbol again on that same grey copy and samples
 * its modules. A level of '?' means that the symbol could not be measured, while its text is still
 * returned.
 */
#pragma once
// The QR codes of a rendered page as a phone reads them (zbar): their texts, and the error-correction level
// each one carries.
#include "support/nivel_qr.h"

#include <zbar.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace documentos_test {

struct QrLeido {
    QString texto;
    char nivel = '?';
};

namespace detalle_qr {

inline bool oscuro(const QImage& gris, int x, int y) {
    return x >= 0 && y >= 0 && x < gris.width() && y < gris.height() && gris.constScanLine(y)[x] < 128;
}

// The level of the symbol whose corners zbar located, sampling the centre of each module. The symbol's
// edges are the dark extremes near those corners; the top-left finder is 7 modules wide.
inline char nivel(const QImage& gris, const QRect& aprox) {
    // The reported corners may fall a little inside the symbol, so the search reaches 8 pixels
    // further on each side. Other dark marks within that band would widen r and spoil the measure.
    const QRect busqueda = aprox.adjusted(-8, -8, 8, 8);
    QRect r;
    for (int y = busqueda.top(); y <= busqueda.bottom(); ++y)
        for (int x = busqueda.left(); x <= busqueda.right(); ++x)
            if (oscuro(gris, x, y)) r = r.isNull() ? QRect(x, y, 1, 1) : r.united(QRect(x, y, 1, 1));
    if (r.isEmpty()) return '?';
    int finder = 0;
    // One row below the edge still crosses the finder's solid top bar once modules are two or more
    // pixels high.
    const int fila = r.top() + 1;
    while (oscuro(gris, r.left() + finder, fila)) ++finder;
    // Fewer than 7 pixels for 7 modules is under one pixel per module, too little to sample.
    if (finder < 7) return '?';
    // With r 116 pixels wide and a finder of 28, 7 * 116 / 28 gives 29 modules of 4 pixels, and
    // module 0 is sampled 2 pixels in.
    const int modulos = int(std::lround(7.0 * r.width() / finder));
    const double paso = double(r.width()) / modulos;
    return testing_support::nivelDeCorreccionQr(
        [&](int x, int y) { return oscuro(gris, r.left() + int((x + 0.5) * paso), r.top() + int((y + 0.5) * paso)); });
}

}  // namespace detalle_qr

inline QList<QrLeido> leerQr(const QImage& imagen) {
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    const int w = gris.width(), h = gris.height();
    // QImage pads its rows to 4 bytes, so a width of 595 takes 596 per row; zbar wants them
    // packed, hence the copy row by row.
    std::vector<unsigned char> datos(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(datos.data() + std::size_t(y) * std::size_t(w), gris.constScanLine(y), std::size_t(w));

    zbar::zbar_image_scanner_t* lector = zbar::zbar_image_scanner_create();
    // Order matters: every symbology is switched off first, then QR alone is switched on.
    zbar::zbar_image_scanner_set_config(lector, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(lector, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* img = zbar::zbar_image_create();
    zbar::zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(img, unsigned(w), unsigned(h));
    // With no cleanup handler the pixels stay owned by datos, which must outlive img.
    zbar::zbar_image_set_data(img, datos.data(), datos.size(), nullptr);
    zbar::zbar_scan_image(lector, img);

    QList<QrLeido> r;
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(img); s; s = zbar::zbar_symbol_next(s)) {
        QRect esquinas;
        for (unsigned i = 0; i < zbar::zbar_symbol_get_loc_size(s); ++i) {
            const QRect punto(zbar::zbar_symbol_get_loc_x(s, i), zbar::zbar_symbol_get_loc_y(s, i), 1, 1);
            esquinas = esquinas.isNull() ? punto : esquinas.united(punto);
        }
        // fromUtf8 copies the text, which belongs to the image and goes with it below.
        r << QrLeido{QString::fromUtf8(zbar::zbar_symbol_get_data(s), int(zbar::zbar_symbol_get_data_length(s))),
                     detalle_qr::nivel(gris, esquinas)};
    }
    zbar::zbar_image_destroy(img);
    zbar::zbar_image_scanner_destroy(lector);
    return r;
}

}  // namespace documentos_test
