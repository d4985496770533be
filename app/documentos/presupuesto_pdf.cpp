/*
 * Builds the pages of a quote from its model and turns them into PDF bytes, with a separate pair
 * of coroutines that get the logo beforehand. The local builder class translates the model into
 * blocks: a fixed header, a footer made per page, and a body in reading order of customer, lines,
 * totals, remarks and validity. Documento::enA4 then breaks that body into pages, and the same
 * result serves the printer or pdf(). The builder only refers to the model, so it is made, used
 * and dropped within one call. A missing logo or optional field leaves its part out and the rest
 * is laid out without it.
 */
#include "documentos/presupuesto_pdf.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/widgets/imagen_de_red.h"
#include "documentos/bloque.h"
#include "documentos/fuentes_documento.h"
#include "documentos/paginas.h"
#include "documentos/tabla.h"

#include <QImage>

#include <chrono>

using namespace documentos;

namespace {

// Shared by the rule under the header and the lines between the table's rows, so both change
// together.
const QColor kLineaPresupuesto(221, 224, 236);
constexpr qreal kMargenPresupuesto = 36;
constexpr qreal kMinimoDeMonto = 9;  // points: the smallest a total steps down to before it wraps

// Only absent and empty count as no text; a string of blanks passes. The remarks are tested
// separately, after trimming.
bool conTexto(const std::optional<QString>& s) { return s && !s->isEmpty(); }

// The flags of one cell of the lines.
struct OpcionesCelda {
    bool derecha = false;
    bool titulo = false;  // the heading's look
};

// Keeps a reference to the model, which therefore has to outlive the object. The fonts are loaded
// once here and every style is derived from them.
class Presupuesto {
public:
    // Loading the fonts can throw, and then no document is made at all.
    Presupuesto(const PresupuestoModel& p, const std::optional<QByteArray>& logo)
        : m_p(p), m_fuentes(cargarFuentesDocumento()) {
        // Bytes that QImage cannot read give a null image, which encabezado() treats the same as
        // no logo.
        if (logo && !logo->isEmpty()) m_logo = QImage::fromData(*logo);
    }

    Documento documento() const {
        DocumentoPaginado doc;
        // Built once and shared by all the pages, because nothing in it depends on the page
        // number. The lambda holds its own reference to the block.
        const BloquePtr encabezado = this->encabezado();
        doc.encabezado = [encabezado](int, int) { return encabezado; };
        // Capturing this is enough because enA4 calls the function before it returns and does not
        // keep it. A footer function called later would reach a destroyed builder.
        doc.pie = [this](int pagina, int paginas) { return pie(pagina, paginas); };
        doc.margen = kMargenPresupuesto;
        // The name decides for the whole box: without it, an address or a phone number alone is
        // not printed. cliente() relies on this test.
        if (conTexto(m_p.clienteNombre)) {
            doc.cuerpo.push_back(cliente());
            doc.cuerpo.push_back(espacio(14));
        }
        doc.cuerpo.push_back(tabla());
        // The totals never open a page alone: the last lines go along with them.
        doc.cuerpo.push_back(conElAnterior(columna({espacio(8), totales()})));
        // Trimming serves only the test, so that blanks alone open no section; the text itself is
        // printed as it was written.
        if (m_p.observaciones && !m_p.observaciones->trimmed().isEmpty()) {
            doc.cuerpo.push_back(espacio(20));
            // The heading and its gap form one block, so that the paragraph marked conElAnterior
            // holds on to the heading and not to a bare space.
            doc.cuerpo.push_back(columna({t(QStringLiteral("Observaciones"), estilo(12, true)), espacio(4)}));
            doc.cuerpo.push_back(conElAnterior(parrafo(*m_p.observaciones, estilo(10))));
        }
        if (m_p.validoHasta) {
            doc.cuerpo.push_back(espacio(14));
            doc.cuerpo.push_back(parrafo(QStringLiteral("Precios válidos hasta el ") + fechaCorta(*m_p.validoHasta) +
                                             QStringLiteral(". Pasada esa fecha pueden cambiar."),
                                         estilo(9, false, kTintaApagada)));
        }
        return Documento::enA4(doc);
    }

private:
    Estilo estilo(qreal puntos, bool fuerte = false, QColor color = Qt::black) const {
        return {m_fuentes.fuente(puntos, fuerte), std::move(color)};
    }
    static BloquePtr t(QString texto, Estilo e, Qt::Alignment a = Qt::AlignLeft) {
        return documentos::texto(std::move(texto), std::move(e), a);
    }

    // Heading cells are 9-point, bold and muted, and the others 11-point plain. Figures ask for
    // the right edge so that their digits line up down the column.
    BloquePtr celda(QString texto, OpcionesCelda o = {}) const {
        return t(std::move(texto), o.titulo ? estilo(9, true, kTintaApagada) : estilo(11),
                 o.derecha ? Qt::AlignRight : Qt::AlignLeft);
    }

    // One line of the totals at the right margin, 4 points below the one before. The amount keeps to one line in
    // its box: up to $ 999.999.999,99 a smaller size, never the "$" over the figure.
    BloquePtr filaTotal(const QString& etiqueta, const QString& importe, bool grande = false) const {
        // The grand total's label grows less than its amount, 13 against 18 points, so the figure
        // stands out.
        const Estilo rotulo = estilo(grande ? 13 : 11, false, kTintaApagada);
        const Estilo monto = grande ? estilo(18, true) : estilo(11);
        // The flexible space takes whatever the two fixed boxes leave, which pushes them to the
        // right margin. Since the boxes are 120 and 110 points in every row, labels and amounts
        // line up from row to row although each row is laid out by itself. Aligning at the bottom
        // keeps the smaller label level with the foot of the large amount.
        return columna(
            {espacio(4), fila({{espacio(0), Ancho::flex()},
                               {t(etiqueta, rotulo, Qt::AlignRight), Ancho::fijo(120)},
                               {textoEnUnaLinea(importe, monto, Qt::AlignRight, kMinimoDeMonto), Ancho::fijo(110)}},
                              Vertical::abajo)});
    }

    BloquePtr comercio() const {
        // Without business data an empty text still fills the header's flexible column, so the
        // quote's number and dates stay at the right.
        if (!m_p.comercio) return t(QString(), estilo(16, true));
        const ComercioPresupuesto& c = *m_p.comercio;
        std::vector<BloquePtr> b = {t(c.nombreComercio, estilo(16, true))};
        const Estilo linea = estilo(9, false, kTintaApagada);
        if (conTexto(c.cuit)) b.push_back(t(QStringLiteral("CUIT ") + *c.cuit, linea));
        if (conTexto(c.direccion)) b.push_back(t(*c.direccion, linea));
        // Phone and email share a line, and join() puts the dot only between two values: with just
        // one of them there is no stray separator.
        QStringList contacto;
        if (conTexto(c.telefonoContacto)) contacto << *c.telefonoContacto;
        if (conTexto(c.emailContacto)) contacto << *c.emailContacto;
        if (!contacto.isEmpty()) b.push_back(t(contacto.join(QStringLiteral(" · ")), linea));
        return columna(std::move(b));
    }

    BloquePtr datosDelPresupuesto() const {
        const Estilo apagado = estilo(10, false, kTintaApagada);
        // The number is padded with zeros to six digits: 42 prints as 000042, while 1234567 is
        // longer than that and prints whole.
        std::vector<BloquePtr> b = {
            t(QStringLiteral("PRESUPUESTO"), estilo(18, true), Qt::AlignRight),
            t(QStringLiteral("N° %1").arg(m_p.numero, 6, 10, QLatin1Char('0')), estilo(12), Qt::AlignRight),
        };
        if (m_p.createdAt && m_p.createdAt->isValid())
            b.push_back(t(QStringLiteral("Fecha: ") + fechaCorta(*m_p.createdAt), apagado, Qt::AlignRight));
        if (m_p.validoHasta)
            b.push_back(t(QStringLiteral("Válido hasta: ") + fechaCorta(*m_p.validoHasta), apagado, Qt::AlignRight));
        return columna(std::move(b));
    }

    // The business's column is the flexible one, so a long name or address wraps there while the
    // number and dates keep their natural width.
    BloquePtr encabezado() const {
        std::vector<Hijo> h;
        // The logo's column and its gap are added together or not at all; without a logo the
        // business's text starts at the left margin.
        if (!m_logo.isNull()) {
            h.push_back({imagen(m_logo, 110, 56), Ancho::fijo(110)});
            h.push_back({espacio(0), Ancho::fijo(12)});
        }
        h.push_back({comercio(), Ancho::flex()});
        h.push_back({espacio(0), Ancho::fijo(12)});
        h.push_back({datosDelPresupuesto(), Ancho::natural()});
        // The 1.5-point line in the middle of a 16-point band.
        return columna({fila(std::move(h)), espacio(8), divisor(kLineaPresupuesto, 1.5, (16 - 1.5) / 2)});
    }

    // Reads clienteNombre without testing it, so it may be called only when there is a name, as
    // documento() makes sure. Each of the other details adds its line only when it has text.
    BloquePtr cliente() const {
        std::vector<BloquePtr> b = {t(QStringLiteral("Cliente"), estilo(9, false, kTintaApagada)),
                                    t(*m_p.clienteNombre, estilo(12, true))};
        const Estilo linea = estilo(10);
        if (conTexto(m_p.clienteDniCuit)) b.push_back(t(QStringLiteral("DNI/CUIT ") + *m_p.clienteDniCuit, linea));
        if (conTexto(m_p.clienteDireccion)) b.push_back(t(*m_p.clienteDireccion, linea));
        if (conTexto(m_p.clienteTelefono)) b.push_back(t(QStringLiteral("Tel. ") + *m_p.clienteTelefono, linea));
        return caja(columna(std::move(b)), {.relleno = QMarginsF(10, 10, 10, 10), .fondo = kSombreado, .radio = 6});
    }

    BloquePtr tabla() const {
        CeldasDeFila titulos = {celda(QStringLiteral("CANT."), {.derecha = true, .titulo = true}),
                                celda(QStringLiteral("DESCRIPCIÓN"), {.titulo = true}),
                                celda(QStringLiteral("PRECIO UNIT."), {.derecha = true, .titulo = true}),
                                celda(QStringLiteral("SUBTOTAL"), {.derecha = true, .titulo = true})};
        std::vector<CeldasDeFila> filas;
        // A quote without items still gets the table, with its heading alone.
        if (m_p.items) {
            filas.reserve(size_t(m_p.items->size()));
            // Unit prices and subtotals are amounts in centavos taken from the item as they are;
            // nothing is multiplied or added here.
            for (const PresupuestoItemModel& i : *m_p.items)
                filas.push_back({celda(QString::number(i.cantidad), {.derecha = true}), celda(i.articuloDescripcion),
                                 celda(pesosDeCentavos(i.precioUnitario), {.derecha = true}),
                                 celda(pesosDeCentavos(i.subtotal), {.derecha = true})});
        }
        // The quantity has a fixed 48 points and the other columns share the rest by weight: of
        // 6.9 parts, the description has 4, about 58 %. The order of the widths must match the
        // order of the cells in the heading and in each row.
        return std::make_shared<Tabla>(
            std::vector<Ancho>{Ancho::fijo(48), Ancho::flex(4), Ancho::flex(1.4), Ancho::flex(1.5)}, std::move(titulos),
            std::move(filas),
            EstiloTabla{.fondoEncabezado = kSombreado,
                        .relleno = 6,
                        .rellenoVertical = 7,
                        .grosorLinea = 1,
                        .colorLinea = kLineaPresupuesto});
    }

    BloquePtr totales() const {
        std::vector<BloquePtr> b;
        const qint64 descuento = m_p.descuento.value_or(0);
        // With no discount, or one of zero, the subtotal would only repeat the total, so TOTAL
        // stands alone. With one, three rows are shown, and an absent subtotal falls back to the
        // total.
        if (descuento > 0) {
            b.push_back(filaTotal(QStringLiteral("Subtotal"), pesosDeCentavos(m_p.subtotal.value_or(m_p.total))));
            b.push_back(filaTotal(QStringLiteral("Descuento"), QStringLiteral("- ") + pesosDeCentavos(descuento)));
        }
        b.push_back(filaTotal(QStringLiteral("TOTAL"), pesosDeCentavos(m_p.total), true));
        return columna(std::move(b));
    }

    BloquePtr pie(int pagina, int paginas) const {
        const Estilo e = estilo(8, false, kTintaApagada);
        // A quote of one page carries no number; on the second of three it reads "Página 2 de 3".
        // The notice beside it is on every page in either case.
        const QString numero = paginas > 1 ? QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas) : QString();
        return columna({espacio(10), fila({{t(QStringLiteral("Documento no válido como factura."), e), Ancho::flex()},
                                           {t(numero, e, Qt::AlignRight), Ancho::natural()}})});
    }

    const PresupuestoModel& m_p;
    FuentesDocumento m_fuentes;
    QImage m_logo;
};

}  // namespace

// Both arguments are taken by value, so the coroutine owns them while it is suspended: the
// downloader stays alive until the answer arrives even if the caller lets go of it.
QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url,
                                                       std::shared_ptr<DescargaDeImagenes> descarga) {
    if (!url || url->isEmpty()) co_return std::nullopt;
    // The address comes from the backend: only a web address is fetched, never a local file into a shared PDF.
    const std::optional<QUrl> web = direccionDeImagen(*url);
    if (!web) co_return std::nullopt;
    // Covers the wait as well as the call, since a failed download surfaces at the co_await.
    try {
        QByteArray bytes = co_await descarga->descargar(*web);
        if (bytes.isEmpty()) co_return std::nullopt;
        co_return bytes;
    } catch (...) {
        // Without a logo the document is still whole.
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url) {
    using namespace std::chrono_literals;
    // Tested here too, so that no network client is created when there is nothing to fetch.
    if (!url || url->isEmpty()) co_return std::nullopt;
    // A client of its own: the session's token never goes to the logo's host.
    co_return co_await logoDelComercio(std::move(url), std::make_shared<DescargaPorRed>(8s, 5s));
}

Documento documentoDePresupuesto(const PresupuestoModel& presupuesto, const std::optional<QByteArray>& logo) {
    // The temporary builder lives until documento() has returned; by then the headers and footers
    // are built and the result no longer needs it.
    return Presupuesto(presupuesto, logo).documento();
}

QByteArray construirPresupuestoPdf(const PresupuestoModel& presupuesto, const std::optional<QByteArray>& logo) {
    return documentoDePresupuesto(presupuesto, logo).pdf();
}

// Takes copies, unlike the functions above, so the task does not depend on the caller's objects.
// Nothing suspends inside: the layout and the writing of the PDF run in one go on the calling
// thread.
QCoro::Task<QByteArray> presupuestoPdf(PresupuestoModel presupuesto, std::optional<QByteArray> logo) {
    co_return construirPresupuestoPdf(presupuesto, logo);
}
