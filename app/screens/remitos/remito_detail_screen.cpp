/*
 * Draws one delivery note and starts its two actions. The page watches the signed-in user and the
 * note; once a note is there, news of either leads to render(), which rebuilds the whole content
 * and decides which buttons exist. Converting and voiding both hand a shared helper a callback
 * that invalidates the providers. The page gets its new state through that reload; it does not
 * edit m_remito after an action.
 */
#include "screens/remitos/remito_detail_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/remitos_providers.h"
#include "providers/ventas_providers.h"
#include "screens/comun/convertir_en_venta_dialog.h"
#include "screens/comun/detalle_de_documento.h"
#include "screens/comun/motivo_anulacion_dialog.h"
#include "screens/comun/pagina_de_detalle.h"
#include "screens/remitos/remito_list_item.h"
#include "screens/secciones.h"
#include "sesion/usuario_actual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using R = AppTheme::Rol;

namespace {

// Built when asked: a global copy of kSinCliente may be made before the copy it reads is (Windows, where the
// order of the start-up initialisers is not the order of the source), and the message would show empty.
ConvertirEnVentaDialog::Textos textosDeConversion() {
    return {QStringLiteral("Convertir en venta"), RemitoDetailScreen::kSinCliente};
}

// The expanding width lets the button fill the column, while the height stays the one shared by
// the buttons at the foot of detail pages.
QPushButton* botonDeRemito(const QString& texto, const char* variante, const char* nombre, QWidget* padre) {
    QPushButton* b = botonDeVariante(texto, variante, nombre, padre);
    b->setFixedHeight(PaginaDeDetalle::kAltoDeBotonAlPie);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

}  // namespace

RemitoDetailScreen::RemitoDetailScreen(QString remitoId, QWidget* parent)
    : PaginaDeDetalle(QStringLiteral("Detalle de remito"), parent), m_remitoId(std::move(remitoId)) {
    setObjectName(QStringLiteral("RemitoDetailScreen"));
    // lienzo() fills in m_columna, which has no initial value, so this comes before the stretch
    // and before the watches, whose callbacks render into that column.
    ponerColumna(lienzo(kAnchoDeColumna, QMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l), m_columna));
    m_columna->addStretch(1);

    connect(this, &Screen::ocupadoChanged, this, [this] { actualizarAcciones(); });
    // The user decides which buttons appear, so a change of user draws the loaded note again. If
    // the user arrives first, it is just stored and the note's own arrival draws the page. The
    // call passes m_remito's own value to render(), which assigns it to m_remito again, so
    // RemitoModel must bear being assigned to itself.
    m_ref.watch(usuarioActualProvider, [this](const std::optional<UserModel>& u) {
        m_usuario = u;
        if (m_remito) render(*m_remito);
    });
    panel()->watch(m_ref, remitoDetailProvider(m_remitoId), [this](const RemitoModel& r) { render(r); });
}

void RemitoDetailScreen::actualizarAcciones() {
    // Either pointer is null when the note is not in force or the user lacks that permission.
    for (QPushButton* b : {m_convertir, m_anular})
        if (b) b->setEnabled(!ocupado());
}

// Builds a complete new content widget and swaps it in at the end, so nothing from the previous
// state of the note can linger. Whatever must survive a reload has to live in a member, not in
// these widgets.
void RemitoDetailScreen::render(const RemitoModel& remito) {
    m_remito = remito;
    QVBoxLayout* col = nullptr;
    QWidget* contenido = detalle_de_documento::contenido(col);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(Espacio::m);
    cabecera->addWidget(etiquetaDeTema(QStringLiteral("Remito #") + QString::number(remito.numero),
                                       AppFonts::estilo(Texto::tituloFuerte), R::titulo, nullptr, "numero"),
                        1);
    cabecera->addWidget(
        etiquetaDeTema(RemitoListItem::etiquetaDeEstado(remito.estado), AppFonts::estilo(Texto::detalleFuerte),
                       RemitoListItem::chipDeEstado(remito.estado), nullptr, "chipEstado"),
        0, Qt::AlignVCenter);
    col->addLayout(cabecera);
    // A date that is missing or invalid leaves this text empty, whereas the row in the list shows
    // "-".
    col->addWidget(detalle_de_documento::texto(remito.createdAt && remito.createdAt->isValid()
                                                   ? remito.createdAt->toString(QStringLiteral("dd/MM/yyyy"))
                                                   : QString(),
                                               Texto::cuerpo, R::textoSecundario, "fecha"));
    col->addSpacing(Espacio::l);
    if (remito.clienteNombre)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Cliente: ") + *remito.clienteNombre, Texto::lectura,
                                                   R::textoPrincipal, "cliente"));
    if (remito.vendedorNombre)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Cargado por: ") + *remito.vendedorNombre,
                                                   Texto::lectura, R::textoPrincipal, "vendedor"));
    if (remito.estaAnulado() && remito.motivoAnulacion)
        col->addWidget(detalle_de_documento::texto(QStringLiteral("Motivo de anulación: ") + *remito.motivoAnulacion,
                                                   Texto::lectura, R::textoDeError, "motivoAnulacion"));
    // A note that came without its lines is drawn as one with an empty list; the total is still
    // the one the note carries.
    detalle_de_documento::agregarArticulos(col, "lineaRemito", remito.items.value_or(QList<RemitoItemModel>{}),
                                           remito.total, Texto::numero);

    // Cleared before the choice below, because the old buttons belong to the content about to be
    // replaced. Without this, a note that has just been voided would leave actualizarAcciones()
    // and the accessors with pointers to buttons of the old content.
    m_convertir = nullptr;
    m_anular = nullptr;
    // Each permission is checked by itself: a user with ingresarVentas alone gets "Convertir en
    // venta" and no "Anular", and one with neither gets just the spacing.
    if (remito.estaVigente()) {
        col->addSpacing(Espacio::l);
        if (puede(m_usuario, Permiso::ingresarVentas)) {
            m_convertir = botonDeRemito(QStringLiteral("Convertir en venta"), "relleno", "convertirEnVenta", contenido);
            connect(m_convertir, &QPushButton::clicked, this, &RemitoDetailScreen::convertirAVenta);
            col->addWidget(m_convertir);
        }
        if (puede(m_usuario, Permiso::ingresarDevoluciones)) {
            m_anular = botonDeRemito(QStringLiteral("Anular"), "contornoError", "anular", contenido);
            connect(m_anular, &QPushButton::clicked, this, &RemitoDetailScreen::anular);
            col->addWidget(m_anular);
        }
    }

    reemplazar(m_columna, m_contenido, contenido);
    // New buttons start enabled, so a redraw in the middle of a request has to apply the busy
    // state again.
    actualizarAcciones();
}

void RemitoDetailScreen::convertirAVenta() {
    if (!m_remito) return;
    // The repository is copied into the request, which runs to its end even if the page closes meanwhile.
    auto pedido = [](RemitosRepository repo, IdDeAccion accion, QString id, QString forma) -> QCoro::Task<VentaModel> {
        // This lambda captures nothing on purpose of lifetime: a coroutine keeps its parameters in
        // its own frame, but captures stay in the lambda object, which may be gone before the
        // answer arrives.
        co_return co_await repo.convertirAVenta(std::move(accion), std::move(id), std::move(forma));
    };
    // Each call copies the same captured action and id and changes just `forma`, so a second try
    // after a failure goes out under the same m_conversion.
    auto convertir = [pedido, repo = m_ref.read(remitosRepositoryProvider), accion = m_conversion,
                      id = m_remitoId](QString forma) { return pedido(repo, accion, id, std::move(forma)); };
    // Whether the note has a customer is judged by clienteNombre, the same field that draws the
    // "Cliente" line. The last callback holds the id and not the page, so it does not depend on
    // the page still being open.
    convertirEnVenta(this, textosDeConversion(), m_remito->clienteNombre.has_value(), std::move(convertir),
                     m_ref.container(), [id = m_remitoId](ProviderContainer& c) {
                         c.invalidate(remitoDetailProvider(id));
                         c.invalidate(remitosListProvider);
                         c.invalidate(ventasListProvider);  // the new sale is there
                     });
}

void RemitoDetailScreen::anular() {
    // A note must have loaded and no request may be running. The reason is asked first;
    // enviarAnulacion() checks the busy state again, since time passes while that dialog is open.
    if (ocupado() || !m_remito) return;
    pedirMotivoDeAnulacion(QStringLiteral("Anular remito"), [this](const QString& motivo) { enviarAnulacion(motivo); });
}

void RemitoDetailScreen::enviarAnulacion(const QString& motivo) {
    if (ocupado()) return;  // a second confirmation while the first request runs
    // No message: the page reloads and shows the note voided with its reason.
    enviarAnulacionPor(m_ref.read(remitosRepositoryProvider), m_remitoId, motivo,
                       [id = m_remitoId](ProviderContainer& c) {
                           c.invalidate(remitoDetailProvider(id));
                           c.invalidate(remitosListProvider);
                       });
}
