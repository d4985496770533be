// The article detail (an article on promotion with its picture, one without stock figure, one below its
// minimum with a picture that could not be had, a long movement history) and the stock adjustment dialog,
// with fixture data.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "core/json/json.h"
#include "core/theme/app_colors.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/material_icon.h"
#include "providers/articulos_providers.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "sesion/auth_controller.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <stdexcept>

namespace {

using gallery::duena;

// Must stay equal to the imagen_url of kEnPromocion, because descargar compares the whole address.
const QString kFoto = QStringLiteral("https://imagenes.ejemplo.com/alimento-perro-15kg.png");

// The article's picture, painted; any other address fails, as a broken link does.
class DescargaDeArticulo : public DescargaDeImagenes {
public:
    // As this is a coroutine, the exception is held in the task and reaches whoever awaits it, not
    // the code that merely calls it.
    QCoro::Task<QByteArray> descargar(QUrl direccion) override {
        if (direccion.toString() != kFoto) throw std::runtime_error("404");
        QImage img(320, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fondo(0, 0, 0, 200);
        fondo.setColorAt(0, AppColors::color(AppColors::warning));
        fondo.setColorAt(1, AppColors::color(AppColors::callToAction));
        // A new QImage holds undefined pixels, so the gradient has to cover all of it.
        p.fillRect(img.rect(), fondo);
        // Centres the 120 pixel icon in the 320 by 200 picture: (320 - 120) / 2 = 100 and (200 -
        // 120) / 2 = 40.
        p.drawPixmap(QRect(100, 40, 120, 120),
                     pixmapMaterial(QStringLiteral("pets"), AppColors::color(AppColors::white), 120));
        // Ends the painting before the image is saved, while the painter is still in scope.
        p.end();
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        co_return bytes;
    }
};

ArticuloModel articulo(const char* json) { return ArticuloModel::fromJson(Json::parse(json)); }

// Builds the movement number n of a history, where a higher n is older. A null usuario or nota
// leaves that field of the model as it was by default.
MovimientoStockModel movimiento(int n, qint64 cantidad, const char* motivo, const char* usuario, const char* nota) {
    MovimientoStockModel m;
    m.id = QStringLiteral("m-%1").arg(n);
    m.cantidad = cantidad;
    m.motivo = QString::fromUtf8(motivo);
    if (usuario) m.usuarioNombre = QString::fromUtf8(usuario);
    if (nota) m.nota = QString::fromUtf8(nota);
    // Steps back 26 hours per movement, so both the day and the time of day change: 0 is 6 March
    // 18:45, 1 is 5 March 16:45 and 2 is 4 March 14:45. The fixed start keeps the picture the same
    // on any day.
    m.createdAt = QDateTime(QDate(2025, 3, 6), QTime(18, 45), Qt::LocalTime).addSecs(-n * 26 * 3600);
    return m;
}

QList<MovimientoStockModel> historialCorto() {
    return {movimiento(0, 24, "Compra", "María José Gómez", "Remito 0001-00004512"),
            movimiento(1, -2, "Venta", "Luis Pérez", nullptr),
            movimiento(2, -1, "Rotura", "Luis Pérez", "Bolsa rota en depósito")};
}

QList<MovimientoStockModel> historialLargo() {
    QList<MovimientoStockModel> r;
    // Paired by index with cantidades, so both arrays need the same eight places: the purchase is
    // the 12 and the recount the 0.
    const char* motivos[] = {"Venta", "Venta", "Compra", "Venta", "Recuento", "Rotura", "Venta", "Devolución"};
    const qint64 cantidades[] = {-1, -2, 12, -1, 0, -1, -3, 1};
    // Runs through the eight motives three times. Every third movement from 0 is by María José
    // Gómez, and 2, 7, 12, 17 and 22 carry a note, so rows with and without one are mixed.
    for (int i = 0; i < 24; ++i)
        r << movimiento(i, cantidades[i % 8], motivos[i % 8], i % 3 ? "Luis Pérez" : "María José Gómez",
                        i % 5 == 2 ? "Según planilla del depósito" : nullptr);
    return r;
}

// Called by each entry before it creates its page, so that the container is already current when
// the page is built. The window owns the container. The detail and movement overrides are keyed by
// a.id, so the page has to be opened with that same id.
void conArticulo(QWidget* ventana, const ArticuloModel& a, QList<MovimientoStockModel> movimientos) {
    new gallery::ContenedorDeEntrada(ventana,
                                     {authControllerProvider.overrideWithValue(Sesion::data(duena())),
                                      imagenesDeRedProvider.overrideWithValue(
                                          std::make_shared<ImagenesDeRed>(std::make_shared<DescargaDeArticulo>())),
                                      articuloDetailProvider(a.id).overrideWithValue(a),
                                      articuloMovimientosProvider(a.id).overrideWithValue(std::move(movimientos))});
}

// The promotion runs to 31 March 2025, after the gallery's fixed clock of 14 March, and the price
// in force equals the promotional one. These fields are written out separately and must be changed
// together.
const char* const kEnPromocion = R"j({
    "id": "a-1", "descripcion": "Alimento balanceado perro adulto 15 kg", "marca": "Nutrican", "rubro": "Alimentos",
    "codigo_barras": "7790001234567", "imagen_url": "https://imagenes.ejemplo.com/alimento-perro-15kg.png",
    "precio_costo": 980000, "precio_venta": 1450000, "precio_promocional": 1290000, "precio_vigente": 1290000,
    "promocion_vigente": true, "promocion_hasta": "2025-03-31T00:00:00", "stock_actual": 38, "stock_minimo": 10})j";

// The stock is an explicit null, which is not a stock of 0. The j delimiter matters here: the
// description has a bracket followed by a quote, which would end a plain raw string.
const char* const kSinStock = R"j({
    "id": "a-2", "descripcion": "Baño y corte (servicio)", "rubro": "Peluquería",
    "precio_costo": 0, "precio_venta": 1800000, "stock_actual": null})j";

// The stock of 2 is under the minimum of 6. The promotional price starts on 1 April 2025, later
// than the gallery's clock, and the picture's address is one that DescargaDeArticulo rejects.
const char* const kBajoMinimo = R"j({
    "id": "a-3", "descripcion": "Pipeta antipulgas 20-40 kg", "marca": "Protecan",
    "imagen_url": "https://imagenes.ejemplo.com/no-esta.png",
    "precio_costo": 520000, "precio_venta": 980000, "precio_promocional": 850000,
    "promocion_desde": "2025-04-01T00:00:00", "promocion_hasta": "2025-04-15T00:00:00",
    "stock_actual": 2, "stock_minimo": 6})j";

// Has neither a picture nor a minimum stock, and serves both the long history and the adjustment
// dialog.
const char* const kMuyVendido = R"j({
    "id": "a-4", "descripcion": "Arena sanitaria aglomerante 4 kg", "marca": "Piedritas", "rubro": "Higiene",
    "codigo_barras": "7791234000017", "precio_costo": 210000, "precio_venta": 350000, "stock_actual": 57})j";

}  // namespace

GALLERY_ENTRY("articulo-detalle-promocion", ventana) {
    const ArticuloModel a = articulo(kEnPromocion);
    conArticulo(ventana, a, historialCorto());
    return new ArticuloDetailScreen(a.id);
}

GALLERY_ENTRY("articulo-detalle-sin-stock", ventana) {
    const ArticuloModel a = articulo(kSinStock);
    // The empty list is still an override, so the page gets a finished history with no movements
    // instead of asking the sentinel, which does not answer.
    conArticulo(ventana, a, {});
    return new ArticuloDetailScreen(a.id);
}

GALLERY_ENTRY("articulo-detalle-bajo-minimo", ventana) {
    const ArticuloModel a = articulo(kBajoMinimo);
    conArticulo(ventana, a, historialCorto());
    return new ArticuloDetailScreen(a.id);
}

GALLERY_ENTRY("articulo-detalle-historial-largo", ventana) {
    const ArticuloModel a = articulo(kMuyVendido);
    // The 24 movements are there to show the page with more rows than the three of the short
    // history.
    conArticulo(ventana, a, historialLargo());
    return new ArticuloDetailScreen(a.id);
}

GALLERY_ENTRY("articulo-ajustar-stock", ventana) {
    const ArticuloModel a = articulo(kMuyVendido);
    conArticulo(ventana, a, historialCorto());
    auto* pagina = new ArticuloDetailScreen(a.id);
    // Created after conArticulo, like the page, so that the entry's container is current for it
    // too.
    auto* dialogo = new AjustarStockDialog();
    // Fills in the form as a user would, an exit of 3 with its reason, so the picture shows the
    // dialog in use and not blank.
    dialogo->botonSalida()->setChecked(true);
    dialogo->campoCantidad()->setText(QStringLiteral("3"));
    dialogo->campoMotivo()->setText(QStringLiteral("Bolsas rotas en el depósito"));
    (void)DialogHost::of(ventana)->mostrar(dialogo);
    // The entry hands back the page alone; the dialog has already gone to the window's DialogHost,
    // which shows it.
    return pagina;
}
