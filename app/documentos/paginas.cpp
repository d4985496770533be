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
using Paginas = std::vector<std::vector<Colocado>>;

struct Reparto {
    Paginas paginas = Paginas(1);
    qreal y = 0;   // the body's height on the last page
};

// Which piece goes on which page and where, with `util` points of body on each page. Pieces that go together
// (a heading with the row after it, a piece kept with the one before it) move to the next page as one, unless
// they are taller than a page: then they break where they must.
Reparto repartir(const std::vector<Trozo>& trozos, qreal util) {
    std::vector<std::pair<size_t, size_t>> grupos;   // [desde, hasta)
    for (size_t i = 0; i < trozos.size(); ++i) {
        if (i > 0 && (trozos[i].conElAnterior || trozos[i - 1].esEncabezado)) grupos.back().second = i + 1;
        else grupos.emplace_back(i, i + 1);
    }
    Reparto r;
    const auto nuevaPagina = [&](const Trozo& primero) {
        r.paginas.emplace_back();
        r.y = 0;
        if (const std::shared_ptr<const Trozo>& encabezado = primero.encabezado) {
            r.paginas.back().push_back({encabezado.get(), r.y});
            r.y += encabezado->alto;
        }
    };
    const auto poner = [&](const Trozo& t) {
        r.paginas.back().push_back({&t, r.y});
        r.y += t.alto;
    };
    for (const auto& [desde, hasta] : grupos) {
        qreal necesita = 0;
        bool soloEspacio = true;
        for (size_t i = desde; i < hasta; ++i) {
            necesita += trozos[i].alto;
            soloEspacio = soloEspacio && trozos[i].esEspacio;
        }
        const qreal encabezado = trozos[desde].encabezado ? trozos[desde].encabezado->alto : 0;
        if (r.y + necesita <= util || (r.y > 0 && soloEspacio)) {
            // A gap that does not fit ends the page; it is not carried to the top of the next one.
            if (!soloEspacio || r.y + necesita <= util)
                for (size_t i = desde; i < hasta; ++i) poner(trozos[i]);
        } else if (r.y > 0 && encabezado + necesita <= util) {
            nuevaPagina(trozos[desde]);
            for (size_t i = desde; i < hasta; ++i) poner(trozos[i]);
        } else {
            for (size_t i = desde; i < hasta; ++i) {
                if (r.y > 0 && r.y + trozos[i].alto > util) nuevaPagina(trozos[i]);
                poner(trozos[i]);
            }
        }
    }
    return r;
}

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
    std::vector<Trozo> trozos;
    for (const BloquePtr& b : doc.cuerpo)
        for (Trozo& t : b->partir(ancho, w)) trozos.push_back(std::move(t));

    // Pass one: the pages. The header and the footer are measured for the number of pages: when one page turns
    // out not to be enough, they are measured again for more than one (they may grow, by "Hoja N de M") and the
    // body is laid out again.
    int total = 1;
    qreal altoEncabezado = 0;
    qreal altoPie = 0;
    qreal util = 0;
    const qreal altoFondo = doc.alFondo ? doc.alFondo->alto(ancho, w) : 0;
    Paginas paginas;
    for (int intento = 0; intento < 3; ++intento) {
        altoEncabezado = doc.encabezado ? doc.encabezado(1, total)->alto(ancho, w) : 0;
        altoPie = doc.pie ? doc.pie(1, total)->alto(ancho, w) : 0;
        util = pagina.height() - 2 * doc.margen - altoEncabezado - altoPie;
        Reparto r = repartir(trozos, util);
        if (doc.alFondo && r.y > 0 && r.y + altoFondo > util) r.paginas.emplace_back();
        paginas = std::move(r.paginas);
        if (int(paginas.size()) == total) break;
        total = int(paginas.size());
    }
    total = int(paginas.size());

    // Pass two: paint, now that the number of pages is known.
    QPainter p;
    empezar(p, w);
    for (int n = 0; n < total; ++n) {
        if (n > 0) w.newPage();
        if (doc.encabezado) doc.encabezado(n + 1, total)->pintar(p, QRectF(doc.margen, doc.margen, ancho, altoEncabezado));
        const qreal arriba = doc.margen + altoEncabezado;
        for (const Colocado& c : paginas[size_t(n)]) {
            const QRectF area(doc.margen, arriba + c.y, ancho, c.trozo->alto);
            if (c.y + c.trozo->alto <= util) {
                c.trozo->pintar(p, area);
                continue;
            }
            // A piece taller than a whole page (a line of hundreds of words) is drawn smaller rather than cut.
            const qreal escala = (util - c.y) / c.trozo->alto;
            p.save();
            p.translate(area.topLeft());
            p.scale(escala, escala);
            c.trozo->pintar(p, QRectF(0, 0, ancho, c.trozo->alto));
            p.restore();
        }
        if (doc.alFondo && n == total - 1) doc.alFondo->pintar(p, QRectF(doc.margen, arriba + util - altoFondo, ancho, altoFondo));
        if (doc.pie) doc.pie(n + 1, total)->pintar(p, QRectF(doc.margen, pagina.height() - doc.margen - altoPie, ancho, altoPie));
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
