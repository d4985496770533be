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

void suavizar(QPainter& p) {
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
    qreal y = 0;  // the body's height on the last page
};

// Which piece goes on which page and where, with `util` points of body on each page. Pieces that go together
// (a heading with the row after it, a piece kept with the one before it) move to the next page as one, unless
// they are taller than a page: then they break where they must.
Reparto repartir(const std::vector<Trozo>& trozos, qreal util) {
    std::vector<std::pair<size_t, size_t>> grupos;  // [desde, hasta)
    for (size_t i = 0; i < trozos.size(); ++i) {
        if (i > 0 && (trozos[i].conElAnterior || trozos[i - 1].esEncabezado))
            grupos.back().second = i + 1;
        else
            grupos.emplace_back(i, i + 1);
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

// The device the layout is measured on: a PDF writer at 72 dpi, whose font metrics are those of every device at
// that resolution (the metrics of a device only depend on its resolution).
class Medida {
public:
    Medida() : m_salida(&m_bytes), m_escritor(&m_salida) { m_escritor.setResolution(kPuntosPorPulgada); }
    const QPaintDevice& dispositivo() const { return m_escritor; }

private:
    QByteArray m_bytes;
    QBuffer m_salida;
    QPdfWriter m_escritor;
};

// The pages of an A4 document, measured once: its pieces, where each goes, and every page's header and footer.
struct PaginasA4 {
    std::vector<BloquePtr> cuerpo;  // the pieces paint through their blocks
    std::vector<Trozo> trozos;
    Paginas paginas;
    std::vector<BloquePtr> encabezados;
    std::vector<BloquePtr> pies;
    BloquePtr alFondo;
    QSizeF pagina;
    qreal margen = 0;
    qreal ancho = 0;
    qreal altoEncabezado = 0;
    qreal altoPie = 0;
    qreal altoFondo = 0;
    qreal util = 0;

    void pintar(QPainter& p, size_t n) const {
        if (encabezados[n]) encabezados[n]->pintar(p, QRectF(margen, margen, ancho, altoEncabezado));
        const qreal arriba = margen + altoEncabezado;
        for (const Colocado& c : paginas[n]) {
            const QRectF area(margen, arriba + c.y, ancho, c.trozo->alto);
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
        if (alFondo && n == paginas.size() - 1)
            alFondo->pintar(p, QRectF(margen, arriba + util - altoFondo, ancho, altoFondo));
        if (pies[n]) pies[n]->pintar(p, QRectF(margen, pagina.height() - margen - altoPie, ancho, altoPie));
    }
};

}  // namespace

struct Documento::Maqueta {
    QPageSize tamano;
    int paginas = 1;
    std::function<void(QPainter&, int)> pintar;
};

Documento Documento::enA4(const DocumentoPaginado& doc) {
    const Medida medida;
    const QPaintDevice& d = medida.dispositivo();
    auto a4 = std::make_shared<PaginasA4>();
    const QPageSize tamano(QPageSize::A4);
    a4->pagina = tamano.size(QPageSize::Point);
    a4->margen = doc.margen;
    a4->ancho = a4->pagina.width() - 2 * doc.margen;
    a4->cuerpo = doc.cuerpo;
    a4->alFondo = doc.alFondo;
    for (const BloquePtr& b : a4->cuerpo)
        for (Trozo& t : b->partir(a4->ancho, d)) a4->trozos.push_back(std::move(t));

    // The header and the footer are measured for the number of pages: when one page turns out not to be enough,
    // they are measured again for more than one (they may grow, by "Hoja N de M") and the body is laid out again.
    int total = 1;
    a4->altoFondo = doc.alFondo ? doc.alFondo->alto(a4->ancho, d) : 0;
    for (int intento = 0; intento < 3; ++intento) {
        a4->altoEncabezado = doc.encabezado ? doc.encabezado(1, total)->alto(a4->ancho, d) : 0;
        a4->altoPie = doc.pie ? doc.pie(1, total)->alto(a4->ancho, d) : 0;
        a4->util = a4->pagina.height() - 2 * doc.margen - a4->altoEncabezado - a4->altoPie;
        Reparto r = repartir(a4->trozos, a4->util);
        if (doc.alFondo && r.y > 0 && r.y + a4->altoFondo > a4->util) r.paginas.emplace_back();
        a4->paginas = std::move(r.paginas);
        if (int(a4->paginas.size()) == total) break;
        total = int(a4->paginas.size());
    }
    total = int(a4->paginas.size());
    for (int n = 1; n <= total; ++n) {
        a4->encabezados.push_back(doc.encabezado ? doc.encabezado(n, total) : nullptr);
        a4->pies.push_back(doc.pie ? doc.pie(n, total) : nullptr);
    }
    return Documento(std::make_shared<const Maqueta>(
        Maqueta{tamano, total, [a4](QPainter& p, int n) { a4->pintar(p, size_t(n)); }}));
}

Documento Documento::enRollo(BloquePtr contenido, qreal ancho, qreal margen) {
    const Medida medida;
    const qreal util = ancho - 2 * margen;
    const qreal alto = contenido->alto(util, medida.dispositivo()) + 2 * margen;
    const QRectF area(margen, margen, util, alto - 2 * margen);
    return Documento(std::make_shared<const Maqueta>(
        Maqueta{QPageSize(QSizeF(ancho, alto), QPageSize::Point, QString(), QPageSize::ExactMatch), 1,
                [contenido = std::move(contenido), area](QPainter& p, int) { contenido->pintar(p, area); }}));
}

int Documento::paginas() const { return m_maqueta->paginas; }

QPageSize Documento::tamanoDePagina() const { return m_maqueta->tamano; }

void Documento::pintarPagina(QPainter& p, int pagina) const { m_maqueta->pintar(p, pagina); }

QByteArray Documento::pdf() const {
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    QPdfWriter w(&salida);
    preparar(w, m_maqueta->tamano);
    QPainter p;
    if (!p.begin(&w)) throw std::runtime_error("No se pudo crear el documento PDF.");
    suavizar(p);
    for (int n = 0; n < m_maqueta->paginas; ++n) {
        if (n > 0) w.newPage();
        m_maqueta->pintar(p, n);
    }
    p.end();
    return bytes;
}

engine::plugins::PrintablePages Documento::paraImprimir() const {
    const std::shared_ptr<const Maqueta> maqueta = m_maqueta;
    return {maqueta->paginas, maqueta->tamano.size(QPageSize::Point),
            [maqueta](QPainter& p, int n) { maqueta->pintar(p, n); }};
}

}  // namespace documentos
