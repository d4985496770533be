/*
 * Shows a customer by watching five providers: the user in session for the permissions, and four
 * keyed by the customer's id for data, totals, account and sales. Each watcher redraws only its
 * own part of the page, so one slow or failed request leaves the others alone. Nothing is
 * refreshed by hand: after an edit, a payment or a visit to a sale, the affected providers are
 * invalidated and their watchers draw the new values.
 */
#include "screens/clientes/cliente_detail_screen.h"

#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/spinner.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/resumen_periodo_card.h"
#include "screens/comun/venta_historial_item.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

DetalleConCuenta::Textos textosDelCliente() {
    return {QStringLiteral("Detalle del cliente"), QStringLiteral("Historial de ventas"),
            QStringLiteral("Todavía no tiene ventas."), QStringLiteral("Error al cargar ventas: ")};
}

}  // namespace

// The id is moved into m_clienteId, so the body must use the member; the parameter is left
// empty-handed by then.
ClienteDetailScreen::ClienteDetailScreen(QString clienteId, QWidget* parent)
    : DetalleConCuenta(textosDelCliente(), parent), m_clienteId(std::move(clienteId)) {
    setObjectName(QStringLiteral("ClienteDetailScreen"));

    // Permissions follow the session: a change of user sets both actions again while the page is
    // open.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& usuario) {
        setPermisos(puede(usuario, Permiso::modificarClientes), puede(usuario, Permiso::actualizarCaja));
    });
    m_ref.watch(clienteEstadisticasProvider(m_clienteId),
                [this](const AsyncValue<ClienteEstadisticasModel>& v) { renderEstadisticas(v); });
    // The account arrives as the customer's own model; the inner function reduces it to the Cuenta
    // that the base page draws, so the base needs to know nothing about customers.
    m_ref.watch(clienteCuentaCorrienteProvider(m_clienteId), [this](const AsyncValue<ClienteCuentaCorrienteModel>& v) {
        renderCuentaDe<ClienteCuentaCorrienteModel>(v, [](const ClienteCuentaCorrienteModel& m) {
            return Cuenta{m.saldo, m.limite, m.movimientos.data()};
        });
    });
    m_ref.watch(clienteVentasProvider(m_clienteId), [this](const AsyncValue<PaginatedResponse<VentaModel>>& v) {
        renderHistorialDe<VentaModel>(v, [this](const VentaModel& venta) -> QWidget* {
            // The tap comes long after this call, when the reference to the sale may be gone, so
            // the handler keeps its own copy of the id.
            const QString id = venta.id;
            return new VentaHistorialItem(
                venta, [this, id] { abrirYRecargar(this, crearPagina(DetalleDeVenta{id}), [this] { recargar(); }); });
        });
    });
    panel()->watch(m_ref, clienteDetailProvider(m_clienteId), [this](const ClienteModel& c) { render(c); });
    // The edit action keeps the customer known through a reload and after a failed one.
    m_ref.watch(clienteDetailProvider(m_clienteId), [this](const AsyncValue<ClienteModel>& v) {
        if (const ClienteModel* c = v.valueOrNull()) m_cliente = *c;
    });
}

QString ClienteDetailScreen::lineaCondicionIva(const QString& codigo) {
    // The first matching code gives its label; a code that is not in the table is shown raw, so
    // the line never lacks a value.
    for (const CondicionIvaCliente& c : CondicionIvaCliente::todas())
        if (c.codigo == codigo) return QStringLiteral("Condición IVA: ") + c.etiqueta;
    return QStringLiteral("Condición IVA: ") + codigo;
}

void ClienteDetailScreen::render(const ClienteModel& c) {
    m_cliente = c;
    // Each pair is the text shown and a name for that line. The VAT condition is always present;
    // the rest are added only when they have something to say.
    QList<QPair<QString, QString>> lineas{{lineaCondicionIva(c.condicionIva), QStringLiteral("condicionIva")}};
    // Null and empty text are treated alike, so a customer without a phone gets no line instead of
    // a bare "Teléfono: ". It captures by reference, which holds because it is used only inside
    // this call.
    const auto si = [&](const std::optional<QString>& valor, const QString& prefijo, const QString& nombre) {
        if (valor && !valor->isEmpty()) lineas.append({prefijo + *valor, nombre});
    };
    si(c.dniCuit, QStringLiteral("DNI/CUIT: "), QStringLiteral("dniCuit"));
    si(c.direccion, QStringLiteral("Dirección: "), QStringLiteral("direccion"));
    si(c.telefono, QStringLiteral("Teléfono: "), QStringLiteral("telefono"));
    si(c.email, QStringLiteral("Email: "), QStringLiteral("email"));
    si(c.zona, QStringLiteral("Zona: "), QStringLiteral("zona"));
    // A discount of 10 reads "Descuento: 10%": only "%1" is replaced, and the last "%" stays as
    // text. At 0 the line is left out.
    if (c.porcentajeDescuento > 0)
        lineas.append({QStringLiteral("Descuento: %1%").arg(c.porcentajeDescuento), QStringLiteral("descuento")});
    renderDatos(c.nombre, c.activo, lineas);
}

// Builds the whole block anew for every state, with the divider and heading in all of them, so the
// section keeps its place while its content changes between error, figures and spinner.
void ClienteDetailScreen::renderEstadisticas(const AsyncValue<ClienteEstadisticasModel>& v) {
    auto* bloque = new QWidget;
    auto* col = columnaSinMargenes(bloque);
    col->addWidget(divisorDeBloques());
    col->addWidget(etiquetaDeTema(QStringLiteral("Total comprado"), AppFonts::estilo(Texto::encabezado),
                                  AppTheme::Rol::titulo, nullptr, "tituloEstadisticas"));
    col->addSpacing(Espacio::s);
    // The error is tested before the value, so a failed load shows its message even if older
    // figures were still held. The spinner is left for when there is neither.
    if (v.hasError()) {
        auto* estado =
            new EstadoVacio(QStringLiteral("error_outline"), C::error,
                            QStringLiteral("Error al cargar estadísticas: ") + mensajeDeExcepcion(v.error()));
        estado->setObjectName(QStringLiteral("errorEstadisticas"));
        col->addWidget(estado);
    } else if (const ClienteEstadisticasModel* e = v.valueOrNull()) {
        auto* tarjetas = new QHBoxLayout;
        tarjetas->setSpacing(Espacio::m);
        // The equal stretch of 1 gives the three cards the same share of the width, however long
        // their figures are.
        tarjetas->addWidget(new ResumenPeriodoCard(QStringLiteral("Hoy"), e->hoy), 1);
        tarjetas->addWidget(new ResumenPeriodoCard(QStringLiteral("Este mes"), e->mes), 1);
        tarjetas->addWidget(new ResumenPeriodoCard(QStringLiteral("Este año"), e->anio), 1);
        col->addLayout(tarjetas);
    } else {
        auto* spinner = new Spinner;
        spinner->setObjectName(QStringLiteral("cargandoEstadisticas"));
        col->addWidget(spinner, 0, Qt::AlignHCenter);
    }
    reemplazarPropio(bloque);
}

void ClienteDetailScreen::editar() {
    // Without a loaded customer there is nothing to edit, and an empty optional would open the
    // form as "Nuevo cliente".
    if (!m_cliente) return;
    // Whatever the form hands back, the page shows the customer as it now is, and its account, which carries the
    // credit limit the form edits.
    abrirYRecargar(this, new ClienteFormScreen(std::optional<ClienteModel>(*m_cliente)), [this] {
        // Totals and sales are not read again here, as the form's body carries nothing that
        // belongs to them.
        m_ref.invalidate(clienteDetailProvider(m_clienteId));
        m_ref.invalidate(clienteCuentaCorrienteProvider(m_clienteId));
    });
}

// A sale opened from the history may have been voided or paid: everything the page shows is read again.
void ClienteDetailScreen::recargar() {
    // These are the four providers the constructor watches by id; one added there that depends on
    // sales belongs here too.
    m_ref.invalidate(clienteDetailProvider(m_clienteId));
    m_ref.invalidate(clienteEstadisticasProvider(m_clienteId));
    m_ref.invalidate(clienteCuentaCorrienteProvider(m_clienteId));
    m_ref.invalidate(clienteVentasProvider(m_clienteId));
}

QCoro::Task<void> ClienteDetailScreen::pedidoDePago(IdDeAccion accion, const PagoCtaCte& pago) {
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](ClientesRepository repo, IdDeAccion accion, QString id, PagoCtaCte pago) -> QCoro::Task<void> {
        // The lambda captures nothing and takes everything by value on purpose: a coroutine's
        // parameters are copied into its frame, while captures would stay in the lambda object,
        // which is destroyed when pedidoDePago returns.
        co_await repo.registrarPago(std::move(accion), std::move(id), pago.formaPago, pago.monto, pago.nota);
    };
    // A local copy of the id lets the callback below work through the container alone, without
    // touching the page, which may be closed when the request ends.
    const QString id = m_clienteId;
    return trasEscribir(
        pedido(m_ref.read(clientesRepositoryProvider), std::move(accion), id, pago), m_ref.container(),
        [id](ProviderContainer& c) { c.invalidate(clienteCuentaCorrienteProvider(id)); }, esEscrituraIncierta);
}
