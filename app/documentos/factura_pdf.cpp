/*
 * Turns an authorised voucher, the issuer's data and the sale into a document of layout blocks,
 * for A4 pages or for one roll page. A short-lived builder holds the three inputs by reference and
 * makes the shared pieces (issuer, letter box, voucher data, customer, totals, authorisation). Its
 * entry method stacks them for the roll, or deals them out as header, body and footer for A4, and
 * the pagination code then measures and places them. The voucher's letter decides between net and
 * gross line amounts and which total rows appear. The free functions at the end return that
 * document or its PDF bytes.
 */
#include "documentos/factura_pdf.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "documentos/bloque.h"
#include "documentos/fuentes_documento.h"
#include "documentos/paginas.h"
#include "documentos/tabla.h"

#include <cmath>
#include <optional>

using namespace documentos;

namespace {

const QColor kFondoPrueba(255, 233, 199);
// Multiplies font sizes, the QR side and the letter box width; fixed gaps and paddings keep their
// size. A 10 point text becomes 8.2 points on the roll.
constexpr qreal kEscalaRollo = 0.82;
constexpr qreal kAnchoTotales = 260;
// In points, taken off each side: an A4 page 595 points wide leaves 531 for the content.
constexpr qreal kMargenA4 = 32;

// dd/MM/yyyy, or the empty text without a date.
QString fecha(const std::optional<QDate>& d) { return d ? fechaCorta(*d) : QString(); }

// "inicio_actividades" as sent: its first ten characters read as a year-month-day.
std::optional<QDate> fechaDeTexto(const QString& texto) {
    // A shorter text cannot hold a full date. A longer one such as "2020-03-01T00:00:00" loses its
    // time part below and gives 1 March 2020.
    if (texto.size() < 10) return std::nullopt;
    const QDate d = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    // An impossible date such as 2023-02-30 parses to an invalid QDate; turning it into no value
    // makes fecha() print nothing for it.
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// The number is printed only for the two document types named here; any other type gives the
// generic text and drops docNro.
QString documentoDelReceptor(const ComprobanteArcaModel& c) {
    if (c.docTipo == 80) return QStringLiteral("CUIT ") + c.docNro;
    if (c.docTipo == 96) return QStringLiteral("DNI ") + c.docNro;
    return QStringLiteral("Consumidor final");
}

// Unlisted codes, zero included, fall back to the final consumer text, so a new condition needs
// its own case or it will print as that.
QString condicionReceptor(qint64 codigo) {
    switch (codigo) {
    case 1:
        return QStringLiteral("IVA Responsable Inscripto");
    case 4:
        return QStringLiteral("IVA Sujeto Exento");
    case 6:
        return QStringLiteral("Responsable Monotributo");
    default:
        return QStringLiteral("Consumidor Final");
    }
}

// An empty optional compares unequal to each literal, so a missing condition and an unknown one
// both end in empty text. The words must stay in step with those of condicionReceptor().
QString condicionEmisor(const std::optional<QString>& condicion) {
    if (condicion == QStringLiteral("monotributista")) return QStringLiteral("Responsable Monotributo");
    if (condicion == QStringLiteral("responsable_inscripto")) return QStringLiteral("IVA Responsable Inscripto");
    if (condicion == QStringLiteral("exento")) return QStringLiteral("IVA Sujeto Exento");
    return {};
}

// Builds one document and is then discarded. The methods are const and derive everything from the
// inputs and the flags set in the constructor, so blocks can be built in any order and more than
// once, as the A4 header is.
class Factura {
public:
    Factura(const ComprobanteArcaModel& c, const ArcaEstado& e, const VentaModel& v, bool ticket)
        : m_c(c),
          m_e(e),
          m_v(v),
          m_ticket(ticket),
          m_s(ticket ? kEscalaRollo : 1),
          m_fuentes(cargarFuentesDocumento()),
          m_esA(c.letra == QStringLiteral("A")),
          m_esC(c.letra == QStringLiteral("C")) {}

    // The roll is one tall block with no page breaks. A4 hands over the body in pieces, so that
    // the table can be split between pages while header and footer repeat.
    Documento documento() const {
        if (m_ticket) return Documento::enRollo(rollo());
        DocumentoPaginado doc;
        const BloquePtr pie = columna({divisor(kTintaApagada), autorizacion()});
        // Captures this, so it may only run while the builder is alive: enA4 calls it during
        // layout and keeps the resulting blocks, not the function. It may run several times, since
        // the header is measured again once the page count is known.
        doc.encabezado = [this](int pagina, int paginas) { return encabezadoA4(pagina, paginas); };
        // The footer does not depend on the page number, so one block is built beforehand and
        // shared by the pages.
        doc.pie = [pie](int, int) { return pie; };
        // The totals never open a page alone: a first page would look like a whole invoice without its total.
        doc.cuerpo = {
            cliente(), espacio(12), tablaA4(),
            conElAnterior(
                columna({espacio(12), fila({{espacio(0), Ancho::flex()}, {totales(), Ancho::fijo(kAnchoTotales)}})}))};
        doc.margen = kMargenA4;
        return Documento::enA4(doc);
    }

private:
    // Sizes are given as for A4 and scaled here; passing an already scaled size would shrink it
    // twice.
    Estilo estilo(QColor color = Qt::black, bool fuerte = false, qreal tam = 10) const {
        return {m_fuentes.fuente(tam * m_s, fuerte), std::move(color)};
    }
    BloquePtr t(QString texto, Estilo e, Qt::Alignment a = Qt::AlignLeft) const {
        // The qualification is needed because the parameter has the same name as the function and
        // hides it.
        return documentos::texto(std::move(texto), std::move(e), a);
    }

    // Net of a gross amount at a rate, letter A only.
    qint64 unitario(qint64 importe, double alicuota) const {
        // Amounts are whole centavos and the gross includes the VAT: 12100 at 21% gives 12100 /
        // 1.21 = 10000. Halves round away from zero. Other letters keep the gross.
        if (!m_esA) return importe;
        return qint64(std::round(double(importe) / (1.0 + alicuota / 100.0)));
    }

    BloquePtr bandaDePrueba() const {
        return columna({caja(t(QStringLiteral("COMPROBANTE DE PRUEBA (homologación) - SIN VALIDEZ FISCAL"),
                               estilo(Qt::black, true, 9), Qt::AlignHCenter),
                             {.relleno = QMarginsF(4, 4, 4, 4), .fondo = kFondoPrueba}),
                        espacio(6)});
    }

    BloquePtr emisor() const {
        // Without a registered name an empty line stays in its place, while a missing address
        // below adds no line at all.
        std::vector<BloquePtr> b = {t(m_e.razonSocial.value_or(QString()), estilo(Qt::black, true, 13))};
        if (m_e.domicilio) b.push_back(t(*m_e.domicilio, estilo(Qt::black, false, 9)));
        b.push_back(t(condicionEmisor(m_e.condicionIva), estilo(Qt::black, false, 9)));
        return columna(std::move(b));
    }

    BloquePtr letra() const {
        // Pads the voucher type with zeros to three digits: 1 prints as "COD. 001".
        const QString codigo = QStringLiteral("COD. %1").arg(m_c.tipo, 3, 10, QLatin1Char('0'));
        return caja(columna({t(m_c.letra, estilo(Qt::black, true, 24), Qt::AlignHCenter),
                             t(codigo, estilo(Qt::black, false, 7), Qt::AlignHCenter)}),
                    {.relleno = QMarginsF(0, 4, 0, 4), .borde = 1.2, .colorBorde = Qt::black});
    }

    // `paginas` above 1 adds "Hoja N de M".
    BloquePtr comprobante(Qt::Alignment a, int pagina = 1, int paginas = 1) const {
        std::vector<BloquePtr> b = {
            t(m_c.nombreTipo.toUpper(), estilo(Qt::black, true, 13), a),
            t(QStringLiteral("N° ") + m_c.numeroCompleto.value_or(QStringLiteral("-")), estilo(Qt::black, true, 11), a),
            t(QStringLiteral("Fecha: ") + fecha(m_c.fecha), estilo(Qt::black, false, 9), a),
            t(QStringLiteral("CUIT: ") + m_e.cuit.value_or(QString()), estilo(Qt::black, false, 9), a),
        };
        if (m_e.ingresosBrutos)
            b.push_back(t(QStringLiteral("Ingresos Brutos: ") + *m_e.ingresosBrutos, estilo(Qt::black, false, 9), a));
        // The label appears whenever the field is present, even if its text does not parse and the
        // date comes out empty.
        if (m_e.inicioActividades)
            b.push_back(t(QStringLiteral("Inicio de actividades: ") + fecha(fechaDeTexto(*m_e.inicioActividades)),
                          estilo(Qt::black, false, 9), a));
        // The layout first asks for a header with a total of 1, then with the real total, so this
        // line can make the header taller and leave less room for the body. The roll uses the
        // defaults and never shows it.
        if (paginas > 1)
            b.push_back(t(QStringLiteral("Hoja %1 de %2").arg(pagina).arg(paginas), estilo(Qt::black, false, 9), a));
        return columna(std::move(b));
    }

    BloquePtr cliente() const {
        QStringList segunda;
        // An unidentified customer gets only the VAT condition; otherwise the document goes first
        // and the join puts the separator between the two.
        if (m_c.docTipo != ComprobanteArcaModel::kDocTipoSinIdentificar) segunda << documentoDelReceptor(m_c);
        segunda << condicionReceptor(m_c.condicionIvaReceptor);
        return caja(
            columna({t(m_v.clienteNombre.value_or(QStringLiteral("Consumidor final")), estilo(Qt::black, true, 10)),
                     t(segunda.join(QStringLiteral(" · ")), estilo(Qt::black, false, 9))}),
            {.relleno = QMarginsF(6, 6, 6, 6), .borde = 0.5, .colorBorde = kTintaApagada});
    }

    const QList<VentaItemModel>& lineas() const {
        // Gives the reference something lasting to point to when the sale carries no items; the
        // table then has no rows and the net sum stays 0.
        static const QList<VentaItemModel> ninguna;
        return m_v.items ? *m_v.items : ninguna;
    }

    BloquePtr tablaA4() const {
        std::vector<ColumnaTabla> columnas = {
            {QStringLiteral("CANT."), Ancho::fijo(40), Qt::AlignRight},
            {QStringLiteral("DESCRIPCIÓN"), Ancho::flex(4), Qt::AlignLeft},
            {m_esA ? QStringLiteral("P. UNIT. S/IVA") : QStringLiteral("P. UNIT."), Ancho::flex(1.4), Qt::AlignRight},
            {m_esA ? QStringLiteral("SUBTOTAL S/IVA") : QStringLiteral("SUBTOTAL"), Ancho::flex(1.4), Qt::AlignRight},
        };
        std::vector<QStringList> filas;
        filas.reserve(size_t(lineas().size()));
        // Unit price and subtotal are netted separately, so for letter A they may differ by
        // centavos: 3 units at 1000 gross and 21% show 826 each but 2479 as subtotal, not 2478.
        for (const VentaItemModel& l : lineas())
            filas.push_back({QString::number(l.cantidad), l.articuloDescripcion,
                             pesosDeCentavos(unitario(l.precioUnitario, l.alicuotaIva)),
                             pesosDeCentavos(unitario(l.subtotal, l.alicuotaIva))});
        return std::make_shared<Tabla>(std::move(columnas), std::move(filas),
                                       EstiloTabla{.encabezado = estilo(kTintaApagada, true, 8),
                                                   .fondoEncabezado = kSombreado,
                                                   .celda = estilo(),
                                                   .relleno = 5});
    }

    // The roll prints the gross amounts, for letter A too.
    BloquePtr lineasRollo() const {
        std::vector<BloquePtr> b;
        for (const VentaItemModel& l : lineas()) {
            b.push_back(t(l.articuloDescripcion, estilo()));
            // Quantity and unit price go under the description, in a second row, because the roll
            // is too narrow for the four columns of the A4 table.
            b.push_back(
                fila({{t(QString::number(l.cantidad) + QStringLiteral(" x ") + pesosDeCentavos(l.precioUnitario),
                         estilo(kTintaApagada, false, 9)),
                       Ancho::flex()},
                      {t(pesosDeCentavos(l.subtotal), estilo(), Qt::AlignRight), Ancho::natural()}}));
            b.push_back(espacio(3));
        }
        return columna(std::move(b));
    }

    BloquePtr filaTotal(const QString& etiqueta, qint64 centavos, bool grande = false) const {
        const Estilo e = grande ? estilo(Qt::black, true, 13) : estilo();
        return fila(
            {{t(etiqueta, e), Ancho::flex()}, {t(pesosDeCentavos(centavos), e, Qt::AlignRight), Ancho::natural()}});
    }

    BloquePtr totales() const {
        std::vector<BloquePtr> b;
        if (m_esA) {
            // Letter A works out the discount from net amounts instead of reading the sale's gross
            // one: lines adding up to 10000 against a voucher net of 9000 give a row of -1000.
            qint64 netoDeLineas = 0;
            for (const VentaItemModel& l : lineas()) netoDeLineas += unitario(l.subtotal, l.alicuotaIva);
            if (netoDeLineas > m_c.importeNeto)
                b.push_back(filaTotal(QStringLiteral("Bonificación"), m_c.importeNeto - netoDeLineas));
            b.push_back(filaTotal(QStringLiteral("Importe neto gravado"), m_c.importeNeto));
            for (const IvaDetalleArca& iva : m_c.ivaDetalle)
                b.push_back(
                    filaTotal(QStringLiteral("IVA ") + numeroAr(iva.alicuota) + QStringLiteral("%"), iva.importe));
        } else if (m_v.descuento.value_or(0) > 0) {
            // Reached only with a discount above zero, so the optional holds a value here; the
            // sign is flipped to show it as a deduction.
            b.push_back(filaTotal(QStringLiteral("Descuento"), -*m_v.descuento));
        }
        // Taken from the voucher, not added up from the rows above, so the printed total is the
        // authorised one.
        b.push_back(filaTotal(QStringLiteral("TOTAL"), m_c.importeTotal, true));
        // Every letter but A and C states the VAT already contained in the total, which is not
        // added to it.
        if (!m_esA && !m_esC)
            b.push_back(
                t(QStringLiteral("Régimen de Transparencia Fiscal al Consumidor (Ley 27.743) - IVA contenido: ") +
                      pesosDeCentavos(m_c.importeIva),
                  estilo(kTintaApagada, false, 8), Qt::AlignRight));
        return columna(std::move(b), 2);
    }

    BloquePtr autorizacion() const {
        std::vector<Hijo> h;
        // Without a QR address the cell is left out and the text moves left, keeping the 10 point
        // gap. The side is 80 points on A4 and 65.6 on the roll, and block and column must use the
        // same value.
        if (m_c.qrUrl) h.push_back({codigoQr(*m_c.qrUrl, 80 * m_s), Ancho::fijo(80 * m_s)});
        h.push_back({espacio(0), Ancho::fijo(10)});
        h.push_back(
            {columna({t(QStringLiteral("Comprobante autorizado por ARCA"), estilo(Qt::black, true, 9)),
                      t(QStringLiteral("CAE: ") + m_c.cae.value_or(QString()), estilo(Qt::black, true, 10)),
                      t(QStringLiteral("Vencimiento del CAE: ") + fecha(m_c.caeVence), estilo(Qt::black, false, 9))}),
             Ancho::flex()});
        return fila(std::move(h), true);
    }

    BloquePtr encabezadoA4(int pagina, int paginas) const {
        std::vector<BloquePtr> b;
        // Being part of the header, the test band repeats on every page and takes its height from
        // the body.
        if (m_c.esPrueba()) b.push_back(bandaDePrueba());
        b.push_back(fila({{emisor(), Ancho::flex()},
                          {espacio(0), Ancho::fijo(12)},
                          {letra(), Ancho::fijo(46 * m_s)},
                          {espacio(0), Ancho::fijo(12)},
                          {comprobante(Qt::AlignRight, pagina, paginas), Ancho::flex()}}));
        b.push_back(divisor(kTintaApagada));
        return columna(std::move(b));
    }

    // Same pieces as A4 but in a single column, with the header and authorisation appearing once
    // and the lines as stacked rows instead of a table.
    BloquePtr rollo() const {
        std::vector<BloquePtr> b;
        if (m_c.esPrueba()) b.push_back(bandaDePrueba());
        b.push_back(emisor());
        b.push_back(espacio(4));
        b.push_back(fila({{letra(), Ancho::fijo(46 * m_s)},
                          {espacio(0), Ancho::fijo(8)},
                          {comprobante(Qt::AlignLeft), Ancho::flex()}},
                         true));
        b.push_back(divisor(kTintaApagada));
        b.push_back(cliente());
        b.push_back(divisor(kTintaApagada));
        b.push_back(lineasRollo());
        b.push_back(divisor(kTintaApagada));
        b.push_back(totales());
        b.push_back(espacio(8));
        b.push_back(autorizacion());
        return columna(std::move(b));
    }

    // Borrowed from the caller: the three objects must outlive the builder.
    const ComprobanteArcaModel& m_c;
    const ArcaEstado& m_e;
    const VentaModel& m_v;
    bool m_ticket;
    qreal m_s;
    FuentesDocumento m_fuentes;
    bool m_esA;
    bool m_esC;
};

}  // namespace

Documento documentoDeFactura(const ComprobanteArcaModel& comprobante, const ArcaEstado& emisor, const VentaModel& venta,
                             OpcionesFacturaPdf opciones) {
    // The builder is a temporary that dies at the end of this statement, after the layout has been
    // measured.
    return Factura(comprobante, emisor, venta, opciones.ticket).documento();
}

QByteArray construirFacturaPdf(const ComprobanteArcaModel& comprobante, const ArcaEstado& emisor,
                               const VentaModel& venta, OpcionesFacturaPdf opciones) {
    return documentoDeFactura(comprobante, emisor, venta, opciones).pdf();
}

// The inputs are taken by value so that the coroutine frame owns them. There is no suspension
// point inside, so the rendering occupies the thread that runs it until the bytes are ready.
QCoro::Task<QByteArray> facturaPdf(ComprobanteArcaModel comprobante, ArcaEstado emisor, VentaModel venta,
                                   OpcionesFacturaPdf opciones) {
    co_return construirFacturaPdf(comprobante, emisor, venta, opciones);
}
