/*
 * Shows the business's Point charges as a list under a row of filter chips, loading one page at a
 * time. The constructor, the chips, the pull to refresh, the footer button and the return from a
 * sale lead to cargar, whose answer comes back through alRecibir or alFallar. Those set the page,
 * error and loading fields, and mostrar then redraws the widgets from them. A request counter
 * shared by the three lets a late answer be told from the current one. The widgets must exist
 * before the first cargar, because it calls mostrar at once.
 */
#include "screens/ventas/point_cobros_screen.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/boton_de_variante.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/spinner.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "screens/comun/abrir_pagina.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/secciones.h"
#include "screens/ventas/fila_de_chips.h"
#include "screens/comun/fila_de_lista.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using C = AppTheme::Color;

namespace {

// What a row shows for a charge's state: the word in its title, and the icon with its colour.
struct EstadoDeCobro {
    QString etiqueta;
    C color;
    QString icono;
};

// Maps the state key by exact, case-sensitive match. Whatever is not one of the four keys below
// falls through to "Pendiente", so "esperando" and a state added later both look pending rather
// than leaving the row without an icon.
EstadoDeCobro estadoDe(const QString& estado) {
    if (estado == QLatin1String("aprobado"))
        return {QStringLiteral("Aprobado"), C::exito, QStringLiteral("check_circle")};
    if (estado == QLatin1String("rechazado")) return {QStringLiteral("Rechazado"), C::error, QStringLiteral("cancel")};
    if (estado == QLatin1String("cancelado"))
        return {QStringLiteral("Cancelado"), C::pointCancelado, QStringLiteral("block")};
    if (estado == QLatin1String("devuelto"))
        return {QStringLiteral("Devuelto"), C::pointDevuelto, QStringLiteral("undo")};
    return {QStringLiteral("Pendiente"), C::advertencia, QStringLiteral("schedule")};
}

// Completes `hecho` when the last holder lets go: the continuations of a request hold it, and they go
// once the request has ended, shown or dropped.
struct AvisoAlTerminar {
    ResultadoPendiente<bool> hecho;
    ~AvisoAlTerminar() { hecho.completar(true); }
};

// Turns the pending result into the task the refresh area expects. The parameter is taken by
// value, so the suspended coroutine keeps its own handle after the caller's temporary is gone.
QCoro::Task<void> esperarFin(ResultadoPendiente<bool> hecho) { co_await hecho; }

}  // namespace

const QList<PointCobrosScreen::Filtro>& PointCobrosScreen::filtros() {
    // The order matters: the chip labels are built from this list and a chip reports only its
    // index, which is looked up here again. A clave other than kSinVenta is sent on as the state
    // to ask for.
    static const QList<Filtro> lista = {
        {std::nullopt, QStringLiteral("Todos")},
        {QStringLiteral("aprobado"), QStringLiteral("Aprobados")},
        {QStringLiteral("rechazado"), QStringLiteral("Rechazados")},
        {QStringLiteral("cancelado"), QStringLiteral("Cancelados")},
        {QStringLiteral("esperando"), QStringLiteral("Pendientes")},
        {QStringLiteral("devuelto"), QStringLiteral("Devueltos")},
        {kSinVenta, QStringLiteral("Sin venta")},
    };
    return lista;
}

PointCobrosScreen::PointCobrosScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("PointCobrosScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Cobros con Point"), AppSection::ventas);

    auto* cuerpo = new QWidget;
    auto* col = columnaSinMargenes(cuerpo);

    QStringList etiquetas;
    for (const Filtro& f : filtros()) etiquetas << f.etiqueta;
    m_chips = new FilaDeChips(
        etiquetas, [this](int i) { elegirFiltro(filtros().at(i).clave); }, cuerpo);
    m_chips->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    col->addWidget(m_chips);

    m_area = new AreaRefrescable([this] { return esperarFin(cargar(true)); }, cuerpo);
    m_area->setObjectName(QStringLiteral("listaCobros"));
    auto* contenido = new QWidget;
    auto* capa = columnaSinMargenes(contenido);

    // No charges: the spinner in the middle, or the text 80 from the top with its retry.
    m_vacio = new QWidget(contenido);
    m_vacio->setObjectName(QStringLiteral("vacio"));
    auto* vacio = new QVBoxLayout(m_vacio);
    vacio->setContentsMargins(Espacio::l, 0, Espacio::l, 0);
    m_spinnerVacio = new Spinner(36, m_vacio);
    m_spinnerVacio->setObjectName(QStringLiteral("spinner"));
    vacio->addWidget(m_spinnerVacio, 1, Qt::AlignCenter);
    m_avisoVacio = new QWidget(m_vacio);
    auto* aviso = columnaSinMargenes(m_avisoVacio);
    m_estadoVacio = new EstadoVacio(QStringLiteral("inbox"), AppTheme::Color::textoSecundario, {}, {}, m_avisoVacio);
    m_textoVacio = m_estadoVacio->titulo();
    m_textoVacio->setObjectName(QStringLiteral("textoVacio"));
    aviso->addWidget(m_estadoVacio);
    m_reintentarVacio = m_estadoVacio->setAccion(QStringLiteral("Reintentar"), [this] { cargar(true); });
    m_reintentarVacio->setObjectName(QStringLiteral("reintentar"));
    aviso->addStretch(1);
    vacio->addWidget(m_avisoVacio, 1);
    capa->addWidget(m_vacio, 1);

    capa->addWidget(construirLista(contenido));
    capa->addStretch(0);

    m_area->setContenido(contenido);
    col->addWidget(m_area, 1);
    marco->setCuerpo(cuerpo);

    // Comes last because cargar runs mostrar before it returns, and mostrar touches the chips, the
    // list, the footer and the empty state built above.
    cargar(true);
}

// The rows with their dividers and, under them, the footer: a spinner while a page is on its way, or its button.
QWidget* PointCobrosScreen::construirLista(QWidget* padre) {
    m_lista = new QWidget(padre);
    m_lista->setObjectName(QStringLiteral("filas"));
    auto* lista = columnaSinMargenes(m_lista);
    // The rows get a layout of their own, apart from the footer, so quitarFilas can empty it
    // completely and leave the footer in place.
    m_filas = columnaSinMargenes();
    lista->addLayout(m_filas);
    auto* pie = new QWidget(m_lista);
    pie->setObjectName(QStringLiteral("pie"));
    auto* filaPie = new QVBoxLayout(pie);
    filaPie->setContentsMargins(Espacio::l, Espacio::s, Espacio::l, Espacio::s);
    m_spinnerPie = new Spinner(24, pie);
    m_spinnerPie->setObjectName(QStringLiteral("spinnerPie"));
    filaPie->addWidget(m_spinnerPie, 0, Qt::AlignHCenter);
    m_botonPie = botonDeVariante({}, "texto", "botonPie", pie);
    connect(m_botonPie, &QPushButton::clicked, this, [this] { cargar(false); });
    filaPie->addWidget(m_botonPie, 0, Qt::AlignHCenter);
    lista->addWidget(pie);
    return m_lista;
}

ResultadoPendiente<bool> PointCobrosScreen::cargar(bool reiniciar) {
    // Each call takes a new number, which makes the answers of all earlier requests stale. With 4
    // in flight, a refresh becomes 5 and the answer to 4 is ignored when it arrives.
    const int solicitud = ++m_solicitud;
    m_cargando = true;
    m_error = false;
    const bool sinVenta = m_filtro == kSinVenta;
    // "Sin venta" is a filter but not a state: its key is never sent as one, and goes out as no
    // state plus the flag. The page is 1 on a restart, otherwise the one after the last accepted:
    // with m_pagina at 2 it asks for 3.
    auto tarea = m_ref.read(listarCobrosPointProvider)(sinVenta ? std::nullopt : m_filtro, reiniciar ? 1 : m_pagina + 1,
                                                       sinVenta);
    mostrar();
    // Both continuations hold this object, and the local pointer goes when the function returns.
    // The result therefore completes when the continuations are released, whichever of them ran,
    // and even if neither did.
    auto aviso = std::make_shared<AvisoAlTerminar>();
    const ResultadoPendiente<bool> hecho = aviso->hecho;
    alTerminar(
        std::move(tarea),
        [this, solicitud, reiniciar, aviso](const PaginatedResponse<PointCobroModel>& pagina) {
            alRecibir(solicitud, reiniciar, pagina);
        },
        [this, solicitud, aviso] { alFallar(solicitud); });
    return hecho;
}

// Empties the list before asking, so charges of the previous filter are not left under the new
// chip and the large spinner shows instead.
void PointCobrosScreen::elegirFiltro(const std::optional<QString>& clave) {
    m_filtro = clave;
    m_cobros.clear();
    quitarFilas();
    cargar(true);
}

void PointCobrosScreen::alRecibir(int solicitud, bool reiniciar, const PaginatedResponse<PointCobroModel>& pagina) {
    if (solicitud != m_solicitud) return;  // overtaken by a newer request
    // On a refresh the old rows stay visible until the new first page is here; only then are they
    // replaced.
    if (reiniciar) {
        m_cobros.clear();
        quitarFilas();
    }
    m_cobros << pagina.data();
    m_pagina = pagina.currentPage();
    // Page 2 of 3 leaves more to load, page 3 of 3 does not.
    m_hayMas = pagina.currentPage() < pagina.lastPage();
    m_cargando = false;
    mostrar();
}

// Leaves m_cobros and m_pagina as they were, so what was loaded stays on screen and a failed page
// 3 is asked for again as page 3.
void PointCobrosScreen::alFallar(int solicitud) {
    if (solicitud != m_solicitud) return;
    m_cargando = false;
    m_error = true;
    mostrar();
}

void PointCobrosScreen::quitarFilas() {
    // takeAt hands over the layout item, and deleting an item does not delete its widget, so both
    // are deleted here. The counter then returns to 0, or mostrar would skip the first charges of
    // the next page.
    while (QLayoutItem* item = m_filas->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_filasMostradas = 0;
}

void PointCobrosScreen::mostrar() {
    // Finds the chip from the key in force, so the selection follows m_filtro and not the last
    // click; -1 stands for a key that is not in the list.
    int seleccion = -1;
    for (int i = 0; i < filtros().size(); ++i)
        if (filtros().at(i).clave == m_filtro) seleccion = i;
    m_chips->setSeleccion(seleccion);

    // Pages only ever add charges; a new first page has emptied the rows before.
    for (; m_filasMostradas < m_cobros.size(); ++m_filasMostradas) {
        // A divider goes before each row except the first: 3 charges give 3 rows and 2 dividers,
        // also when they arrive in separate pages.
        if (m_filasMostradas > 0) m_filas->addWidget(divisorDeFilas(m_lista));
        m_filas->addWidget(filaDe(m_cobros.at(m_filasMostradas)));
    }

    const bool conCobros = !m_cobros.isEmpty();
    m_lista->setVisible(conCobros);
    m_vacio->setVisible(!conCobros);
    if (conCobros) {
        // After an error the footer is needed even when no further page is known, because it
        // carries the retry button.
        const bool pie = m_hayMas || m_error;
        m_spinnerPie->setVisible(pie && m_cargando);
        m_botonPie->setVisible(pie && !m_cargando);
        m_botonPie->setText(m_error ? QStringLiteral("Reintentar") : QStringLiteral("Cargar más"));
    } else {
        m_spinnerVacio->setVisible(m_cargando);
        m_avisoVacio->setVisible(!m_cargando);
        m_estadoVacio->setIcono(m_error ? QStringLiteral("cloud_off") : QStringLiteral("inbox"),
                                AppTheme::Color::textoSecundario);
        m_textoVacio->setText(m_error ? QStringLiteral("No pudimos cargar los cobros.")
                                      : QStringLiteral("No hay cobros para mostrar."));
        m_reintentarVacio->setVisible(m_error);
    }
}

QWidget* PointCobrosScreen::filaDe(const PointCobroModel& cobro) {
    auto* fila = new FilaDeLista(m_lista);
    fila->setObjectName(QStringLiteral("cobro"));
    fila->setProperty("cobroId", cobro.id);
    const EstadoDeCobro estado = estadoDe(cobro.estado);
    fila->setIcono(estado.icono, AppTheme::color(this, estado.color));
    fila->setTitulo(pesosPlano(cobro.monto) + QStringLiteral(" · ") + estado.etiqueta);

    QString cuando = cobro.createdAt ? cobro.createdAt->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    if (cobro.usuarioNombre) cuando += QStringLiteral(" · ") + *cobro.usuarioNombre;
    fila->agregarLinea(cuando);

    // Checked before ventaId so that this case gets its warning line instead of the plain "Sin
    // venta" below.
    if (cobro.cobradoSinVenta()) {
        fila->agregarLinea(QStringLiteral("Cobrado sin venta registrada"), AppTheme::Rol::textoDeAdvertencia,
                           Texto::detalleFuerte);
    } else if (!cobro.ventaId) {
        fila->agregarLinea(QStringLiteral("Sin venta"));
    } else {
        const QString numero = cobro.ventaNumero ? QString::number(*cobro.ventaNumero) : QStringLiteral("-");
        fila->agregarLinea(QStringLiteral("Venta #") + numero +
                           (cobro.ventaAnulada ? QStringLiteral(" (anulada)") : QString()));
    }
    if (cobro.mpPaymentId) fila->agregarLinea(QStringLiteral("Pago en Mercado Pago: ") + *cobro.mpPaymentId);

    // The lambda copies the id, since the row outlives the reference to cobro. A charge without a
    // sale gets no action.
    if (cobro.ventaId) fila->setAccion([this, id = *cobro.ventaId] { abrirVenta(id); });
    return fila;
}

void PointCobrosScreen::abrirVenta(const QString& ventaId) {
    // The reload starts again at page 1, so further pages opened before have to be asked for
    // again.
    abrirYRecargar(this, crearPagina(DetalleDeVenta{ventaId}), [this] { cargar(true); });
}
