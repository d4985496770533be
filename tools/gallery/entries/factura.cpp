// The invoice document (first page of A4 letters A, B and C and of the 80 mm roll, rendered from the PDF
// bytes) and the electronic-invoice section of a sale in its states.
#include "contenedor_de_entrada.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "documentos/factura_pdf.h"
#include "providers/arca_providers.h"
#include "screens/pos/factura_arca_seccion.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QVBoxLayout>

namespace {

VentaItemModel linea(const char* descripcion, qint64 cantidad, qint64 unitario, double alicuota = 21) {
    VentaItemModel l;
    l.id = QString::fromUtf8(descripcion);
    l.articuloDescripcion = QString::fromUtf8(descripcion);
    l.cantidad = cantidad;
    l.precioUnitario = unitario;
    l.subtotal = unitario * cantidad;
    l.alicuotaIva = alicuota;
    return l;
}

VentaModel ventaDeMuestra(bool conCliente) {
    VentaModel v;
    v.id = QStringLiteral("v-1234");
    v.numero = 1234;
    v.formaPago = QStringLiteral("efectivo");
    if (conCliente) v.clienteNombre = QStringLiteral("Agroveterinaria Los Álamos SRL");
    v.items = QList<VentaItemModel>{linea("Alimento balanceado perro adulto 15 kg", 1, 4830000),
                                    linea("Pipeta antipulgas gato 4-8 kg", 3, 685000),
                                    linea("Vacuna antirrábica (aplicación)", 1, 1210000, 10.5),
                                    linea("Collar antiparasitario 70 cm", 2, 920000)};
    for (const VentaItemModel& l : *v.items) v.total += l.subtotal;
    v.descuento = conCliente ? std::nullopt : std::optional<qint64>(250000);
    return v;
}

ComprobanteArcaModel comprobanteDeMuestra(const char* letra, const VentaModel& v, const char* ambiente = "produccion") {
    ComprobanteArcaModel c;
    c.id = QStringLiteral("c-1");
    c.estado = QStringLiteral("autorizado");
    c.letra = QString::fromLatin1(letra);
    c.tipo = c.letra == QStringLiteral("A") ? 1 : c.letra == QStringLiteral("C") ? 11 : 6;
    c.nombreTipo = QStringLiteral("Factura ") + c.letra;
    c.numeroCompleto = QStringLiteral("0003-00000123");
    c.fecha = QDate(2025, 3, 5);
    c.importeTotal = v.total - v.descuento.value_or(0);
    c.importeNeto = 9776860;
    c.importeIva = c.importeTotal - c.importeNeto;
    c.ivaDetalle = {{21, 8681818, 1823182}, {10.5, 1095042, 114958}};
    c.ambiente = QString::fromLatin1(ambiente);
    if (c.letra == QStringLiteral("A")) {
        c.docTipo = 80;
        c.docNro = QStringLiteral("30712345678");
        c.condicionIvaReceptor = 1;
    }
    c.cae = QStringLiteral("75123456789012");
    c.caeVence = QDate(2025, 3, 15);
    c.qrUrl = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImZlY2hhIjoiMjAyNS0wMy0wNSIsImN1aXQiOjMwNzEy"
                             "MzQ1Njc4LCJwdG9WdGEiOjMsInRpcG9DbXAiOjEsIm5yb0NtcCI6MTIzfQ==");
    return c;
}

ArcaEstado emisorDeMuestra(const char* condicion) {
    ArcaEstado e;
    e.activo = true;
    e.ambiente = QStringLiteral("produccion");
    e.condicionIva = QString::fromLatin1(condicion);
    e.razonSocial = QStringLiteral("Veterinaria Sur SRL");
    e.cuit = QStringLiteral("30-71234567-8");
    e.domicilio = QStringLiteral("Av. San Martín 1234, Córdoba");
    e.ingresosBrutos = QStringLiteral("280-123456-7");
    e.inicioActividades = QStringLiteral("2019-08-01");
    return e;
}

// The first page of the document as an image on a grey page, the scale fitting the window's height (the roll:
// its width at twice the size, scrolled).
QWidget* paginaDe(const QByteArray& pdf, QWidget* ventana, bool rollo) {
    QImage imagen;
    QTemporaryFile archivo;
    if (archivo.open()) {
        archivo.write(pdf);
        archivo.close();
        QPdfDocument doc;
        if (doc.load(archivo.fileName()) == QPdfDocument::Error::None && doc.pageCount() > 0) {
            const QSizeF puntos = doc.pagePointSize(0);
            const qreal escala = rollo ? 2.0 : (ventana->height() - 40) / puntos.height();
            imagen = doc.render(0, (puntos * escala).toSize());
        }
    }
    auto* pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("documento"));
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(pagina);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* hoja = new QLabel;
    QImage conFondo(imagen.size(), QImage::Format_RGB32);
    conFondo.fill(Qt::white);
    {
        QPainter p(&conFondo);
        p.drawImage(0, 0, imagen);
    }
    hoja->setPixmap(QPixmap::fromImage(conFondo));
    hoja->setContentsMargins(0, 20, 0, 20);
    scroll->setWidget(hoja);
    capa->addWidget(scroll);
    return pagina;
}

Json comprobanteJson(const char* estado, const char* ambiente, const char* error = nullptr) {
    Json c = Json::parse(R"({"id": "c-1", "letra": "B", "tipo": 6, "punto_venta": 3, "numero": 123,
        "numero_completo": "0003-00000123", "importe_total": 24200, "importe_neto": 20000, "importe_iva": 4200,
        "cae": "75123456789012", "cae_vence": "2025-03-15", "fecha": "2025-03-05"})");
    c["estado"] = estado;
    c["ambiente"] = ambiente;
    if (error) c["error"] = error;
    return c;
}

// The section on a white card, as the sale detail holds it.
QWidget* detalleCon(QWidget* ventana, std::optional<Json> comprobante, bool ocupada = false) {
    ArcaEstado activa;
    activa.activo = true;
    new gallery::ContenedorDeEntrada(ventana, {arcaEstadoProvider.overrideWithValue(activa)});
    VentaModel v = ventaDeMuestra(true);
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
    if (ocupada) seccion->setOcupado(true);
    col->addWidget(seccion);
    capa->addWidget(tarjeta);
    capa->addStretch(1);
    return pagina;
}

}  // namespace

GALLERY_ENTRY("factura-a4-letra-a", ventana) {
    const VentaModel v = ventaDeMuestra(true);
    return paginaDe(construirFacturaPdf(comprobanteDeMuestra("A", v), emisorDeMuestra("responsable_inscripto"), v), ventana,
                    false);
}

GALLERY_ENTRY("factura-a4-letra-b", ventana) {
    const VentaModel v = ventaDeMuestra(false);
    return paginaDe(construirFacturaPdf(comprobanteDeMuestra("B", v, "homologacion"), emisorDeMuestra("responsable_inscripto"), v),
                    ventana, false);
}

GALLERY_ENTRY("factura-a4-letra-c", ventana) {
    const VentaModel v = ventaDeMuestra(false);
    return paginaDe(construirFacturaPdf(comprobanteDeMuestra("C", v), emisorDeMuestra("monotributista"), v), ventana, false);
}

GALLERY_ENTRY("factura-rollo-80mm", ventana) {
    const VentaModel v = ventaDeMuestra(true);
    return paginaDe(construirFacturaPdf(comprobanteDeMuestra("A", v), emisorDeMuestra("responsable_inscripto"), v,
                                        {.ticket = true}),
                    ventana, true);
}

GALLERY_ENTRY("factura-seccion-pedir", ventana) { return detalleCon(ventana, std::nullopt); }

GALLERY_ENTRY("factura-seccion-autorizada", ventana) {
    return detalleCon(ventana, comprobanteJson("autorizado", "produccion"));
}

GALLERY_ENTRY("factura-seccion-autorizada-prueba", ventana) {
    return detalleCon(ventana, comprobanteJson("autorizado", "homologacion"));
}

GALLERY_ENTRY("factura-seccion-rechazada", ventana) {
    return detalleCon(ventana, comprobanteJson("rechazado", "produccion",
                                               "10016: El CUIT del receptor no está registrado en el padrón de ARCA."));
}

GALLERY_ENTRY("factura-seccion-pendiente", ventana) {
    return detalleCon(ventana, comprobanteJson("pendiente", "homologacion"));
}

GALLERY_ENTRY("factura-seccion-reintentando", ventana) {
    return detalleCon(ventana, comprobanteJson("pendiente", "produccion", "ARCA no respondió a tiempo."), true);
}
