// The profile page: an owner with everything set (Mercado Pago linked, a fiscal printer stored), the same
// page scrolled to the Mercado Pago card and to the printer, and a business not linked to Mercado Pago.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"
#include "respuestas_fijas.h"

#include "controllers/auth_controller.h"
#include "core/state/state.h"
#include "core/widgets/area_refrescable.h"
#include "providers/api_client_provider.h"
#include "screens/perfil/perfil_screen.h"

#include <QTimer>

namespace {

using gallery::Sesion;

UserModel duena(bool conImpresora) {
    UserModel u = gallery::duena();
    if (conImpresora) {
        u.impresoraFiscalMarca = QStringLiteral("hasar_smh_pt_1000f");
        u.impresoraFiscalPuerto = QStringLiteral("COM3");
        u.impresoraFiscalBaudRate = 9600;
    }
    return u;
}

PerfilScreen* perfil(QWidget* ventana, const UserModel& u, bool mpConectado) {
    auto* backend = new gallery::RespuestasFijas(ventana);
    backend->responder("GET", "/tenant/mercadopago/status", Json{{"connected", mpConectado}});
    new gallery::ContenedorDeEntrada(
        ventana, {authControllerProvider.overrideWithValue(Sesion::data(u)),
                  apiClientProvider.overrideWith([url = backend->baseUrl()](Ref&) { return std::make_unique<ApiClient>(url); })});
    return new PerfilScreen();
}

// Scrolls the page so that the card `nombre` shows, once the page has its size.
PerfilScreen* mostrandoTarjeta(PerfilScreen* p, const char* nombre) {
    QTimer::singleShot(30, p, [p, nombre] {
        if (auto* tarjeta = p->findChild<QWidget*>(QString::fromLatin1(nombre))) p->area()->ensureWidgetVisible(tarjeta, 0, 16);
    });
    return p;
}

}  // namespace

GALLERY_ENTRY("perfil-dueno", ventana) { return perfil(ventana, duena(true), true); }

GALLERY_ENTRY("perfil-dueno-mercado-pago", ventana) {
    return mostrandoTarjeta(perfil(ventana, duena(true), true), "facturaElectronica");
}

GALLERY_ENTRY("perfil-dueno-impresora", ventana) {
    return mostrandoTarjeta(perfil(ventana, duena(true), true), "impresoraFiscal");
}

GALLERY_ENTRY("perfil-sin-mercado-pago", ventana) {
    return mostrandoTarjeta(perfil(ventana, duena(false), false), "facturaElectronica");
}
