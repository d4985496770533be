#include "documentos/paginas.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <stdexcept>

namespace documentos {

namespace {

constexpr int kPuntosPorPulgada = 72;

// A writer at 72 dpi, no margins of its own (the layout keeps them), no metadata.
void preparar(QPdfWriter& w, const QPageSize& tamano) {
    w.setResolution(kPuntosPorPulgada);
    w.setCreator(QString());
    w.setTitle(QString());
    w.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

void empezar(QPainter& p, QPdfWriter& w) {
    if (!p.begin(&w)) throw std::runtime_error("No se pudo crear el documento PDF.");
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

struct Colocado {
    const Trozo* trozo;
    qreal y;
};

}  // namespace

QByteArray pdfA4(const DocumentoPaginado& doc) {
    const QPageSize a4(QPageSize::A4);
    const QSizeF pagina = a4.size(QPageSize::Point);
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    QPdfWriter w(&salida);
    preparar(w, a4);

    const qreal ancho = pagina.width() - 2 * doc.margen;
    const BloquePtr encabezadoMedido = doc.encabezado ? doc.encabezado(1, 1) : espacio(0);
    const BloquePtr pieMedido = doc.pie ? doc.pie(1, 1) : espacio(0);
    const qreal altoEncabezado = encabezadoMedido->alto(ancho, w);
    const qreal altoPie = pieMedido->alto(ancho, w);
    const qreal util = pagina.height() - 2 * doc.margen - altoEncabezado - altoPie;

    std::vector<Trozo> trozos;
    for (const BloquePtr& b : doc.cuerpo)
        for (Trozo& t : b->partir(ancho, w)) trozos.push_back(std::move(t));

    // Pass one: which piece goes on which page and where.
    std::vector<std::vector<Colocado>> paginas(1);
    qreal y = 0;
    for (size_t i = 0; i < trozos.size(); ++i) {
        const Trozo& t = trozos[i];
        qreal necesita = t.alto;
        // A heading stays with its first row.
        if (t.esEncabezado && i + 1 < trozos.size() && trozos[i + 1].encabezado) necesita += trozos[i + 1].alto;
        if (y > 0 && y + necesita > util) {
            paginas.emplace_back();
            y = 0;
            if (t.encabezado) {
                paginas.back().push_back({t.encabezado.get(), y});
                y += t.encabezado->alto;
            }
        }
        paginas.back().push_back({&t, y});
        y += t.alto;
    }

    // Pass two: paint, now that the number of pages is known.
    const int total = int(paginas.size());
    QPainter p;
    empezar(p, w);
    for (int n = 0; n < total; ++n) {
        if (n > 0) w.newPage();
        const BloquePtr enc = doc.encabezado ? doc.encabezado(n + 1, total) : encabezadoMedido;
        const BloquePtr pie = doc.pie ? doc.pie(n + 1, total) : pieMedido;
        enc->pintar(p, QRectF(doc.margen, doc.margen, ancho, altoEncabezado));
        const qreal arriba = doc.margen + altoEncabezado;
        for (const Colocado& c : paginas[size_t(n)]) c.trozo->pintar(p, QRectF(doc.margen, arriba + c.y, ancho, c.trozo->alto));
        pie->pintar(p, QRectF(doc.margen, pagina.height() - doc.margen - altoPie, ancho, altoPie));
    }
    p.end();
    return bytes;
}

QByteArray pdfRollo(const BloquePtr& contenido, qreal ancho, qreal margen) {
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    QPdfWriter w(&salida);
    // Measured on the writer itself (its resolution sets the metrics) before the page size is fixed.
    w.setResolution(kPuntosPorPulgada);
    const qreal util = ancho - 2 * margen;
    const qreal alto = contenido->alto(util, w) + 2 * margen;
    preparar(w, QPageSize(QSizeF(ancho, alto), QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter p;
    empezar(p, w);
    contenido->pintar(p, QRectF(margen, margen, util, alto - 2 * margen));
    p.end();
    return bytes;
}

}  // namespace documentos
