// The invoice document (first page of A4 letters A, B and C and of the 80 mm roll, painted as the printer gets
// it) and the electronic-invoice section of a sale in its states.
#include "contenedor_de_entrada.h"
#include "gallery.h"
#include "pagina_de_documento.h"

#include "core/json/json.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "documentos/factura_pdf.h"
#include "providers/arca_providers.h"
#include "screens/comun/factura_arca_seccion.h"
#include "support/factura_de_muestra.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Two variants of one sale: with a client and no discount, or without a client and with 250000
// off. The four lines add up to 4830000 + 3 × 685000 + 1210000 + 2 × 920000 = 9935000.
// comprobanteDe() has net amounts worked out from these prices, so change both together.
VentaModel ventaDeMuestra(bool conCliente) {
    using muestra::lineaDeVenta;
    VentaModel v =
        muestra::ventaCon({lineaDeVenta(QStringLiteral("Alimento balanceado perro adulto 15 kg"), 1, 4830000),
                           lineaDeVenta(QStringLiteral("Pipeta antipulgas gato 4-8 kg"), 3, 685000),
                           lineaDeVenta(QStringLiteral("Vacuna antirrábica (aplicación)"), 1, 1210000, 10.5),
                           lineaDeVenta(QStringLiteral("Collar antiparasitario 70 cm"), 2, 920000)},
                          conCliente ? std::nullopt : std::optional<qint64>(250000));
    if (conCliente) v.clienteNombre = QStringLiteral("Agroveterinaria Los Álamos SRL");
    return v;
}

// The sample voucher with the totals of this sale: letter A to a registered business, B and C to a final consumer.
ComprobanteArcaModel comprobanteDe(const char* letra, const VentaModel& v, const char* ambiente = "produccion") {
    ComprobanteArcaModel c = muestra::comprobanteDeMuestra(letra);
    // The voucher takes the sale's total as it is; net and VAT are then fitted to it.
    c.importeTotal = v.total;
    // Net and VAT of the four lines (three at 21 %, one at 10,5 %), less the discount where there is one.
    const qint64 neto21 = 7210744 - (v.descuento ? 206612 : 0);
    // Prices include VAT, so net is price / (1 + rate), rounded. The three lines at 21 % add up to
    // 8725000, and 8725000 / 1.21 gives 7210744. The discount is taken from that rate: 250000 /
    // 1.21 gives 206612. The vaccine is 1210000 / 1.105 = 1095023.
    const qint64 neto105 = 1095023;
    c.importeNeto = neto21 + neto105;
    // VAT is what remains after subtracting the net, not a product, so rounding cannot make the
    // parts miss the total. Without a discount, 9935000 - 1210000 - 7210744 leaves 1514256 at 21
    // %, and 1210000 - 1095023 leaves 114977 at 10,5 %.
    c.ivaDetalle = {{21, neto21, v.total - 1210000 - neto21}, {10.5, neto105, 1210000 - neto105}};
    c.importeIva = c.importeTotal - c.importeNeto;
    c.ambiente = QString::fromLatin1(ambiente);
    // Letter A replaces the recipient's details with those of a business. B and C keep the ones
    // that the sample voucher came with.
    if (c.letra == QStringLiteral("A")) {
        c.docTipo = 80;
        c.docNro = QStringLiteral("30712345678");
        c.condicionIvaReceptor = 1;
    }
    // Has to come last: the link is made from the voucher, so it must already have its final
    // total, recipient and environment.
    c.qrUrl = muestra::enlaceQrDeMuestra(c);
    return c;
}

// The first page of the document.
QWidget* paginaDe(const documentos::Documento& documento, QWidget* ventana, bool rollo) {
    return gallery::paginaDeDocumento(documento, ventana, rollo);
}

using muestra::comprobanteJson;
using muestra::emisorDeMuestra;

// The section on a white card, as the sale detail holds it.
QWidget* detalleCon(QWidget* ventana, std::optional<Json> comprobante, bool ocupada = false) {
    // The section is shown for a clinic with electronic invoicing switched on, whatever state the
    // voucher is in.
    ArcaEstado activa;
    activa.activo = true;
    new gallery::ContenedorDeEntrada(ventana, {arcaEstadoProvider.overrideWithValue(activa)});
    VentaModel v = ventaDeMuestra(true);
    // Without a voucher the sale stays as one not invoiced yet, which is the state in which the
    // section offers to request it.
    if (comprobante) v.comprobanteArca = ComprobanteArcaModel::fromJson(*comprobante);

    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(24, 24, 24, 24);
    auto* tarjeta = new QFrame(pagina);
    tarjeta->setProperty("tarjeta", true);
    auto* col = new QVBoxLayout(tarjeta);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(12);
    auto* titulo = new QLabel(QStringLiteral("Venta #1234"), tarjeta);
    titulo->setFont(AppFonts::font(20, 700));
    AppTheme::aplicarRol(titulo, AppTheme::Rol::titulo);
    col->addWidget(titulo);
    auto* datos = new QLabel(QStringLiteral("05/03/2025 10:42 · Agroveterinaria Los Álamos SRL · Efectivo"), tarjeta);
    AppTheme::aplicarRol(datos, AppTheme::Rol::textoSecundario);
    col->addWidget(datos);
    auto* seccion = new FacturaArcaSeccion(v, {}, tarjeta);
    // Set only for the retry entry, so the other states are painted with the section idle.
    if (ocupada) seccion->setOcupado(true);
    col->addWidget(seccion);
    capa->addWidget(tarjeta);
    // Takes the height left over, so the card keeps its own size at the top of the window.
    capa->addStretch(1);
    return pagina;
}

}  // namespace

GALLERY_ENTRY("factura-a4-letra-a", ventana) {
    // One sale feeds both the voucher and the document, so the lines and the totals printed on the
    // page belong together.
    const VentaModel v = ventaDeMuestra(true);
    return paginaDe(documentoDeFactura(comprobanteDe("A", v), emisorDeMuestra("responsable_inscripto"), v), ventana,
                    false);
}

GALLERY_ENTRY("factura-a4-letra-b", ventana) {
    // Without a client, and so with the discount. It is also the one document here from the test
    // environment, "homologacion".
    const VentaModel v = ventaDeMuestra(false);
    return paginaDe(
        documentoDeFactura(comprobanteDe("B", v, "homologacion"), emisorDeMuestra("responsable_inscripto"), v), ventana,
        false);
}

GALLERY_ENTRY("factura-a4-letra-c", ventana) {
    // Letter C changes the issuer as well: a "monotributista" in place of the registered business
    // of A and B.
    const VentaModel v = ventaDeMuestra(false);
    return paginaDe(documentoDeFactura(comprobanteDe("C", v), emisorDeMuestra("monotributista"), v), ventana, false);
}

GALLERY_ENTRY("factura-rollo-80mm", ventana) {
    const VentaModel v = ventaDeMuestra(true);
    // The layout and the paper are chosen separately: `ticket` makes the document for the roll and
    // the final true paints it as one. They have to be changed together.
    return paginaDe(
        documentoDeFactura(comprobanteDe("A", v), emisorDeMuestra("responsable_inscripto"), v, {.ticket = true}),
        ventana, true);
}

GALLERY_ENTRY("factura-seccion-pedir", ventana) { return detalleCon(ventana, std::nullopt); }

GALLERY_ENTRY("factura-seccion-autorizada", ventana) {
    return detalleCon(ventana, comprobanteJson("autorizado", "produccion"));
}

GALLERY_ENTRY("factura-seccion-autorizada-prueba", ventana) {
    // Differs from the entry above only in the environment, so the two can be compared for how a
    // test voucher is marked.
    return detalleCon(ventana, comprobanteJson("autorizado", "homologacion"));
}

GALLERY_ENTRY("factura-seccion-rechazada", ventana) {
    // The third argument is the reason for the rejection, long enough to show how the text wraps.
    return detalleCon(ventana, comprobanteJson("rechazado", "produccion",
                                               "10016: El CUIT del receptor no está registrado en el padrón de ARCA."));
}

GALLERY_ENTRY("factura-seccion-pendiente", ventana) {
    return detalleCon(ventana, comprobanteJson("pendiente", "homologacion"));
}

GALLERY_ENTRY("factura-seccion-reintentando", ventana) {
    // Pending with an error from the earlier attempt, and busy at the same time: the section while
    // a retry is under way.
    return detalleCon(ventana, comprobanteJson("pendiente", "produccion", "ARCA no respondió a tiempo."), true);
}
