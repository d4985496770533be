// The point of sale with a cart of several lines (the gallery renders it wide and narrow), the cash dialog and
// the result dialog of a registered sale, online with its authorised invoice and kept offline. The backend is
// a fixed-answer server: Mercado Pago not linked, invoicing active.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "controllers/cart_controller.h"
#include "core/async/lanzar.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "providers/arca_providers.h"
#include "providers/base/api_client_provider.h"
#include "screens/pos/efectivo_pago_dialog.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/resultado_venta_dialog.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include <QLineEdit>

namespace {

// Amounts are in hundredths. `precio` is what is charged: the promotion if there is one, otherwise
// the sale price. The pipette, 1250000 with a promotion of 1100000, gets precio 1100000,
// promocionVigente true and a cost of 625000, half its sale price.
ArticuloModel articulo(const char* id, const char* descripcion, qint64 venta,
                       std::optional<qint64> promo = std::nullopt) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.precioCosto = venta / 2;
    a.precioVenta = venta;
    a.precio = promo.value_or(venta);
    a.promocionVigente = promo.has_value();
    return a;
}

class CarritoDeMuestra : public CartNotifier {
public:
    // Charged at `precio`, the lines add up to 4895000 + 3 x 1100000 + 2 x 675050 + 389900 + 2 x
    // 520000 = 10975000, that is $ 109.750,00. The pos-pago-efectivo entry types an amount chosen
    // against this total, so a change here affects it.
    QList<CartItem> build(Ref&) override {
        return {{articulo("a1", "Alimento Nutrican adulto perro 15 kg", 4895000), 1},
                {articulo("a2", "Pipeta antipulgas gato 4 a 8 kg", 1250000, 1100000), 3},
                {articulo("a3", "Collar reforzado rojo talle M", 675050), 2},
                {articulo("a4", "Shampoo neutro 500 ml", 389900), 1},
                {articulo("a5", "Piedras sanitarias 4 kg", 520000), 2}};
    }
};

UserModel duena() {
    UserModel u = gallery::duena();
    u.impresoraFiscalMarca = QStringLiteral("hasar");
    return u;
}

// Has to run before a PosScreen is built, since the cart, the session and the invoicing state it
// reads all come from these overrides. The cart is made by a function, so each container gets a
// fresh one.
void contenedor(QWidget* ventana) {
    auto* backend = new gallery::RespuestasFijas(ventana);
    backend->responder("GET", QStringLiteral("/tenant/mercadopago/status"), Json{{"connected", false}});
    ArcaEstado arca;
    arca.activo = true;
    arca.ambiente = QStringLiteral("produccion");
    new gallery::ContenedorDeEntrada(
        ventana,
        {apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); }),
         authControllerProvider.overrideWithValue(Sesion::data(duena())),
         arcaEstadoProvider.overrideWithValue(AsyncValue<ArcaEstado>::data(arca)),
         cartProvider.overrideWith([] { return std::make_shared<CarritoDeMuestra>(); })});
}

// Showing a dialog is a task that is launched here and not awaited, so the entry can go on to fill
// the dialog in and return its page while it is open.
void mostrar(QWidget* ventana, DialogCard* card) {
    lanzar(DialogHost::of(ventana)->mostrar(card), QStringLiteral("galería"));
}

// An offline sale is marked as pending synchronisation and has neither number nor invoice. The
// online one gets both, with the invoice already authorised.
VentaModel venta(bool offline) {
    VentaModel v;
    v.id = QStringLiteral("v-1");
    v.total = 10165750;
    v.formaPago = QStringLiteral("efectivo");
    v.pendienteSync = offline;
    if (!offline) {
        v.numero = 1534;
        ComprobanteArcaModel c;
        c.id = QStringLiteral("cb-1");
        c.estado = EstadoComprobanteArca::kAutorizado;
        c.letra = QStringLiteral("B");
        c.nombreTipo = QStringLiteral("Factura B");
        c.numeroCompleto = QStringLiteral("0003-00001534");
        c.cae = QStringLiteral("74123456789012");
        v.comprobanteArca = c;
    }
    return v;
}

// Empty callbacks: pressing the dialog's buttons in the gallery sets nothing off.
ResultadoVentaDialog::Acciones acciones() {
    return {[](bool) {}, [] {}, [] {}};
}

}  // namespace

GALLERY_ENTRY("pos-venta", ventana) {
    contenedor(ventana);
    return new PosScreen();
}

GALLERY_ENTRY("pos-pago-efectivo", ventana) {
    contenedor(ventana);
    // The page comes first because the dialog takes its amount from the page's own total, which in
    // turn depends on the cart set by contenedor.
    auto* pagina = new PosScreen();
    auto* d = new EfectivoPagoDialog(pagina->totalACobrar());
    mostrar(ventana, d);
    // insert() types at the cursor, replacing any selection, and validates the result.
    d->campo()->lineEdit()->insert(QStringLiteral("110000"));
    return pagina;
}

GALLERY_ENTRY("pos-resultado-factura", ventana) {
    contenedor(ventana);
    auto* pagina = new PosScreen();
    mostrar(ventana, new ResultadoVentaDialog(venta(false), true, acciones()));
    return pagina;
}

// Same page and dialog as the entry above; only the sale changes, to the one kept offline.
GALLERY_ENTRY("pos-resultado-sin-conexion", ventana) {
    contenedor(ventana);
    auto* pagina = new PosScreen();
    mostrar(ventana, new ResultadoVentaDialog(venta(true), true, acciones()));
    return pagina;
}
