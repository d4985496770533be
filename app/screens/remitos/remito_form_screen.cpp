#include "screens/remitos/remito_form_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_navigator.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/primary_button.h"
#include "providers/remitos_providers.h"
#include "screens/marco/app_scaffold.h"
#include "screens/comun/articulo_search_field.h"
#include "screens/comun/cliente_selector_field.h"
#include "screens/comun/dialogo_de_confirmacion.h"
#include "screens/comun/lista_de_lineas.h"
#include "screens/comun/textos_compartidos.h"
#include "screens/remitos/item_cantidad_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kAltoBotonGenerar = 56;

class BotonGenerarRemito : public PrimaryButton {
public:
    using PrimaryButton::PrimaryButton;
    QSize sizeHint() const override { return {PrimaryButton::sizeHint().width(), kAltoBotonGenerar}; }
    QSize minimumSizeHint() const override { return {PrimaryButton::minimumSizeHint().width(), kAltoBotonGenerar}; }
};

}  // namespace

RemitoFormScreen::RemitoFormScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("RemitoFormScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Nuevo remito"));
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    col->setSpacing(Espacio::m);
    m_campoCliente = new ClienteSelectorField(std::nullopt, [this](const std::optional<ClienteModel>& c) { elegirCliente(c); },
                                              cuerpo);
    col->addWidget(m_campoCliente);
    m_busqueda = new ArticuloSearchField([this](const ArticuloModel& a) { agregarArticulo(a); }, false, nullptr, cuerpo);
    col->addWidget(m_busqueda);
    m_listaDeLineas = new ListaDeLineas([this](int i) { editarLinea(i); }, [this](int i) { quitarLinea(i); }, cuerpo);
    col->addWidget(m_listaDeLineas, 1);
    col->addWidget(construirPie(cuerpo));
    marco->setCuerpo(cuerpo);
    connect(this, &Screen::ocupadoChanged, m_generar, &PrimaryButton::setBusy);
    renderLineas();
}

QWidget* RemitoFormScreen::construirPie(QWidget* padre) {
    auto* pie = new QWidget(padre);
    auto* col = new QVBoxLayout(pie);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Espacio::m);
    col->addWidget(divisorDeFilas(pie));
    auto* filaTotal = new QHBoxLayout;
    filaTotal->addWidget(etiquetaDeTema(QStringLiteral("Total"), AppFonts::estilo(Texto::subtitulo),
                                        AppTheme::Rol::textoPrincipal, pie, "etiquetaTotal"),
                         1);
    m_total = etiquetaDeTema({}, AppFonts::estilo(Texto::numero), AppTheme::Rol::textoPrincipal, pie, "total");
    filaTotal->addWidget(m_total);
    col->addLayout(filaTotal);
    m_generar = new BotonGenerarRemito(QStringLiteral("Generar remito"), [this] { guardar(); }, false, pie);
    m_generar->setObjectName(QStringLiteral("generar"));
    m_generar->setFixedHeight(kAltoBotonGenerar);
    col->addWidget(m_generar);
    return pie;
}

TotalDeMontos RemitoFormScreen::total() const {
    TotalDeMontos suma;
    for (const ItemCantidadDraft& l : m_lineas.lineas()) suma.sumarLinea(l.articulo.precio, l.cantidad);
    return suma;
}

void RemitoFormScreen::elegirCliente(const std::optional<ClienteModel>& cliente) {
    m_cliente = cliente;
    m_campoCliente->setCliente(cliente);
}

namespace {

// The quantity dialog: a new line starts at 1, an edited one at its own quantity.
auto dialogoDeRemito(Screen* pantalla) {
    return [pantalla](const ItemCantidadDraft& linea, bool nueva) {
        return ItemCantidadDialog::abrir(pantalla, linea.articulo, nueva ? std::nullopt : std::optional(linea));
    };
}

}  // namespace

void RemitoFormScreen::agregarArticulo(const ArticuloModel& articulo) {
    m_lineas.agregar(this, ItemCantidadDraft{articulo, 1}, dialogoDeRemito(this), [this] { renderLineas(); });
}

void RemitoFormScreen::agregarLinea(const ItemCantidadDraft& linea) {
    m_lineas.confirmar(linea);
    renderLineas();
}

void RemitoFormScreen::editarLinea(int indice) { m_lineas.editar(this, indice, dialogoDeRemito(this), [this] { renderLineas(); }); }

void RemitoFormScreen::quitarLinea(int indice) {
    m_lineas.quitar(indice);
    renderLineas();
}

void RemitoFormScreen::renderLineas() {
    QList<ListaDeLineas::Linea> lineas;
    for (const ItemCantidadDraft& l : m_lineas.lineas())
        lineas.push_back({l.articulo.id, l.articulo.descripcion,
                          QString::number(l.cantidad) + QStringLiteral(" x $") + montoPlano(l.articulo.precio),
                          pesosPlano(importeDeLinea(l.articulo.precio, l.cantidad))});
    m_listaDeLineas->setLineas(lineas);
    m_total->setText(pesosPlano(total().valor()));
}

void RemitoFormScreen::guardar() {
    if (ocupado()) return;
    if (m_lineas.isEmpty()) {
        mostrarSnack(QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    if (total().superaElMaximo()) {
        mostrarSnack(kTotalSuperaElMaximo);
        return;
    }
    alTerminar(DialogoDeConfirmacion::pedir(this, QStringLiteral("Confirmar remito"), kTextoDeConfirmacion),
               [this](bool confirmado) {
                   if (confirmado) enviar();
               });
}

void RemitoFormScreen::enviar() {
    if (ocupado()) return;
    auto pedido = [](RemitosRepository repo, std::optional<QString> clienteId,
                     QList<ItemCantidadDraft> items) -> QCoro::Task<RemitoModel> {
        co_return co_await repo.crear(std::move(clienteId), std::move(items));
    };
    const std::optional<QString> clienteId = m_cliente ? std::optional<QString>(m_cliente->id) : std::nullopt;
    alTerminar(trasEscribir(pedido(m_ref.read(remitosRepositoryProvider), clienteId, m_lineas.lineas()), m_ref.container(),
                            [](ProviderContainer& c) { c.invalidate(remitosListProvider); }, esEscrituraIncierta),
               [this, ocupacion = marcarOcupado()](const RemitoModel&) {
                   if (AppNavigator* nav = navegador()) nav->remove(this);
               },
               [this](const std::exception_ptr& fallo) {
                   mostrarSnack(mensajeDeFalloDeRegistro(fallo, QStringLiteral("No se pudo guardar: "), QStringLiteral("el remito")));
               });
}
