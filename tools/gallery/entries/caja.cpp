// The cash register pages and dialogs with fixture data: an open register with movements, a closed one,
// one opened without a connection, a closing with a shortfall, each dialog, and the history.
#include "contenedor_de_entrada.h"
#include "datos_de_galeria.h"
#include "gallery.h"

#include "controllers/caja_controller.h"
#include "core/async/lanzar.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/dialog_host.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/comun/cerrar_caja_dialog.h"
#include "sesion/auth_controller.h"
#include "sesion/auth_providers.h"

#include <QMap>

#include <memory>

namespace {

using Caja = AsyncValue<std::optional<CajaModel>>;

// The secure store of the entries: in memory, so the gallery never touches the user's own.
class AlmacenEnMemoria final : public secure_store::SecureStore {
public:
    // Takes its starting values at construction and keeps them private; later changes go through
    // write and remove.
    explicit AlmacenEnMemoria(QMap<QString, QString> valores = {}) : m_valores(std::move(valores)) {}
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Without this test an absent key would come back as an empty string instead of no value.
        if (!m_valores.contains(key)) co_return std::nullopt;
        co_return m_valores.value(key);
    }
    QCoro::Task<void> write(QString key, QString value) override {
        m_valores.insert(key, value);
        co_return;
    }
    QCoro::Task<void> remove(QString key) override {
        m_valores.remove(key);
        co_return;
    }

private:
    QMap<QString, QString> m_valores;
};

// Each call makes a new store that holds just the device name, so the one in the container and the
// one inside cajaDeGaleria() share no changes. The name matches the device of abierta().
SecureStorageService almacen() {
    return SecureStorageService(std::make_shared<AlmacenEnMemoria>(QMap<QString, QString>{
                                    {SecureStorageService::kDeviceNombre, QStringLiteral("Mostrador 1")}}),
                                nullptr);
}

// The role decides the name: the administrator is María José Gómez, who also opened the register
// in abierta(), and any other role is Luis Pérez. The call inside must stay qualified, since this
// function hides the three-argument one of the gallery namespace.
UserModel usuario(const QString& rol, QStringList permisos = {}) {
    return gallery::usuario(
        rol == UserModel::kRolAdminComercio ? QStringLiteral("María José Gómez") : QStringLiteral("Luis Pérez"), rol,
        std::move(permisos));
}

// The cash total follows from the first four figures: 2000000 + 9820000 + 500000 - 300000 =
// 12020000. Keep the sum true when changing one of them; cierre() repeats the result as the
// calculated amount.
CajaResumenModel resumen() {
    CajaResumenModel r;
    r.montoInicial = 2000000;
    r.ventas = 9820000;
    r.ingresos = 500000;
    r.retiros = 300000;
    r.totalEfectivo = 12020000;
    r.totalTarjeta = 11250050;
    r.totalTransferencia = 4115000;
    r.totalMercadoPago = 2450000;
    r.totalCuentaCorriente = 800000;
    return r;
}

// The base record for an open register, returned by value. cierre() and the history entry each
// change or add their own copy.
CajaModel abierta() {
    CajaModel c;
    c.id = QStringLiteral("c-1");
    c.montoInicial = 2000000;
    c.estado = CajaModel::kEstadoAbierta;
    c.nombreDispositivo = QStringLiteral("Mostrador 1");
    c.usuarioNombre = QStringLiteral("María José Gómez");
    c.resumen = resumen();
    return c;
}

// The register's repository over the gallery's store; the opening dialog only reads the counter name from it.
CajaRepository cajaDeGaleria() { return CajaRepository(CajaApiService(nullptr), almacen(), nullptr, {}); }

// Fixes session, register and store for the window. The register has four cases: data with a model
// is an open one, data with nullopt is none open, and loading and error are the states without an
// answer.
void contenedor(QWidget* ventana, const UserModel& u, Caja caja) {
    new gallery::ContenedorDeEntrada(ventana, {authControllerProvider.overrideWithValue(Sesion::data(u)),
                                               cajaControllerProvider.overrideWithValue(std::move(caja)),
                                               secureStorageServiceProvider.overrideWithValue(almacen())});
}

// `card` over the page, with the focus where the dialog puts it when the register screen opens it.
void mostrar(QWidget* ventana, DialogCard* card, QWidget* foco = nullptr) {
    // The task goes to lanzar because the entry must still return its page; waiting for the dialog
    // to close would hold that back.
    lanzar(DialogHost::of(ventana)->mostrar(card), QStringLiteral("galería"));
    // Focus is requested after the card has been given to the host. With a null foco no request is
    // made here.
    if (foco) foco->setFocus(Qt::OtherFocusReason);
}

// The empty register page under the result of a closing that the backend answered with `diferencia`.
QWidget* cierre(QWidget* ventana, qint64 diferencia, CajaResumenModel r) {
    // After a closing no register is open, so the page beneath gets nullopt while the closed one
    // goes to the result card.
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(std::nullopt));
    CajaModel cerrada = abierta();
    cerrada.estado = CajaModel::kEstadoCerrada;
    cerrada.montoFinalCalculado = 12020000;
    // The declared amount is derived from the difference, so the figures agree: -1250 gives
    // 12018750, a shortfall, and 300 gives 12020300, a surplus.
    cerrada.montoFinalDeclarado = 12020000 + diferencia;
    cerrada.diferencia = diferencia;
    cerrada.resumen = r;
    mostrar(ventana, CajaScreen::resultadoDeCierre(cerrada));
    return new CajaScreen();
}

}  // namespace

GALLERY_ENTRY("caja-abierta", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(abierta()));
    return new CajaScreen();
}

// The same register as in the previous entry, but a cashier with abrir_caja alone. The entry
// without a connection adds actualizar_caja, which this user lacks.
GALLERY_ENTRY("caja-abierta-solo-consulta", ventana) {
    contenedor(ventana, usuario(UserModel::kRolCajero, {QStringLiteral("abrir_caja")}), Caja::data(abierta()));
    return new CajaScreen();
}

GALLERY_ENTRY("caja-abierta-sin-conexion", ventana) {
    // Built from an empty model instead of abierta(), so it has no summary and no user name, and
    // it is marked as pending synchronisation.
    CajaModel c;
    c.id = QStringLiteral("local-1");
    c.montoInicial = 1500000;
    c.estado = CajaModel::kEstadoAbierta;
    c.nombreDispositivo = QStringLiteral("Mostrador 2");
    c.pendienteSync = true;
    contenedor(ventana,
               usuario(UserModel::kRolCajero, {QStringLiteral("abrir_caja"), QStringLiteral("actualizar_caja")}),
               Caja::data(c));
    return new CajaScreen();
}

GALLERY_ENTRY("caja-cerrada", ventana) {
    contenedor(ventana, usuario(UserModel::kRolCajero, {QStringLiteral("abrir_caja")}), Caja::data(std::nullopt));
    return new CajaScreen();
}

GALLERY_ENTRY("caja-cargando", ventana) {
    // The value is fixed, so the page stays in its loading state.
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::loading());
    return new CajaScreen();
}

GALLERY_ENTRY("caja-error", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio),
               Caja::error(std::make_exception_ptr(std::runtime_error("sin respuesta"))));
    return new CajaScreen();
}

GALLERY_ENTRY("caja-cierre-faltante", ventana) { return cierre(ventana, -1250, resumen()); }

GALLERY_ENTRY("caja-cierre-sobrante", ventana) {
    // Three totals are set to zero, which leaves cash and card as the only means of payment with
    // an amount in the result.
    CajaResumenModel soloTarjeta = resumen();
    soloTarjeta.totalTransferencia = 0;
    soloTarjeta.totalMercadoPago = 0;
    soloTarjeta.totalCuentaCorriente = 0;
    return cierre(ventana, 300, soloTarjeta);
}

GALLERY_ENTRY("caja-cierre-sin-conexion", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(std::nullopt));
    // Does not go through cierre(), which fills in a calculated amount and a difference. Here only
    // the declared amount is set, along with the mark that the closing is still pending.
    CajaModel cerrada;
    cerrada.estado = CajaModel::kEstadoCerrada;
    cerrada.montoFinalDeclarado = 1487550;
    cerrada.pendienteSync = true;
    mostrar(ventana, CajaScreen::resultadoDeCierre(cerrada));
    return new CajaScreen();
}

GALLERY_ENTRY("caja-dialogo-abrir", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(std::nullopt));
    auto* d = new AbrirCajaDialog(cajaDeGaleria());
    // The amount is typed in before the dialog is shown, and the next line puts the focus on that
    // same field.
    d->campoMonto()->setText(QStringLiteral("20000"));
    mostrar(ventana, d, d->campoMonto());
    return new CajaScreen();
}

GALLERY_ENTRY("caja-dialogo-movimiento", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(abierta()));
    auto* d = new MovimientoDialog();
    // Selects the withdrawal, so the amount and the reason filled in below belong to one.
    d->botonRetiro()->setChecked(true);
    d->campoMonto()->setText(QStringLiteral("3000"));
    d->campoMotivo()->setText(QStringLiteral("Pago al flete"));
    mostrar(ventana, d);
    return new CajaScreen();
}

GALLERY_ENTRY("caja-dialogo-cerrar", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(abierta()));
    // Receives the same figures as the open register on the page beneath.
    auto* d = new CerrarCajaDialog(resumen());
    mostrar(ventana, d, d->campoMonto());
    return new CajaScreen();
}

GALLERY_ENTRY("caja-dialogo-cerrar-sin-resumen", ventana) {
    contenedor(ventana, usuario(UserModel::kRolAdminComercio), Caja::data(std::nullopt));
    // No summary is passed and no register is open on the page, so the dialog has no expected
    // figures to work with.
    auto* d = new CerrarCajaDialog(std::nullopt);
    mostrar(ventana, d, d->campoMonto());
    return new CajaScreen();
}

GALLERY_ENTRY("caja-historial", ventana) {
    QList<CajaModel> cajas;
    CajaModel hoy = abierta();
    cajas << hoy;
    // One row for each closed register, newest first. The differences cover an exact closing (0),
    // shortfalls, a surplus, and a closing without a recorded difference (nullopt), which is
    // distinct from 0.
    const struct {
        int dia;
        const char* dispositivo;
        const char* usuario;
        qint64 inicial;
        std::optional<qint64> diferencia;
    } cerradas[] = {
        {3, "Mostrador 1", "María José Gómez", 2000000, 0},      {3, "Mostrador 2", "Luis Pérez", 1500000, -1250},
        {2, "Mostrador 1", "Luis Pérez", 2000000, 300},          {1, nullptr, nullptr, 1000000, std::nullopt},
        {28, "Consultorio", "María José Gómez", 500000, -45000},
    };
    for (const auto& x : cerradas) {
        CajaModel c;
        // The open register already holds c-1 and the list grows by one in each pass, so the rows
        // get c-2 to c-6 without repeats.
        c.id = QStringLiteral("c-%1").arg(cajas.size() + 1);
        c.estado = CajaModel::kEstadoCerrada;
        c.montoInicial = x.inicial;
        c.diferencia = x.diferencia;
        // Days above 20 fall in February and the rest in March: 28 becomes 28 February 2025 and 3
        // becomes 3 March. A new row for late March would need this rule changed.
        c.cerradaAt = QDateTime(QDate(2025, x.dia > 20 ? 2 : 3, x.dia), QTime(20, 45), Qt::LocalTime);
        // Null names leave the fields unset, as in the row of day 1, which has neither device nor
        // user.
        if (x.dispositivo) c.nombreDispositivo = QString::fromUtf8(x.dispositivo);
        if (x.usuario) c.usuarioNombre = QString::fromUtf8(x.usuario);
        cajas << c;
    }
    new gallery::ContenedorDeEntrada(
        ventana, {cajaHistorialProvider.overrideWithValue(PaginatedResponse<CajaModel>(cajas, 1, 1))});
    return new CajaHistorialScreen();
}

GALLERY_ENTRY("caja-historial-vacio", ventana) {
    // A default response has no registers, so the history is loaded but empty.
    new gallery::ContenedorDeEntrada(ventana,
                                     {cajaHistorialProvider.overrideWithValue(PaginatedResponse<CajaModel>())});
    return new CajaHistorialScreen();
}
