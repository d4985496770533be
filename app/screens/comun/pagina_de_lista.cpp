/*
 * Builds the page once in the constructor and then fills it from a provider or a model. The column
 * comes first (search strip, then the area that wraps the pane that wraps the list), then the
 * frame or the bar around it, and the floating button last, because it has to be attached to
 * whichever of the two exists. Afterwards `mostrar` stores the reload in m_recargar and watches
 * the provider through m_pane, `mostrarLista` adds m_redibujar on top of that, and a painted list
 * sets m_modelo instead of m_filas. The pull passes through `refrescar`, which decides whether
 * m_recargar runs.
 */
#include "screens/comun/pagina_de_lista.h"

#include "core/navigation/barra_de_pagina.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/comun/vista_de_filas.h"

#include <QAbstractItemModel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kTamanoDeLaBusqueda = 16;
}  // namespace

PaginaDeLista::PaginaDeLista(const Datos& datos, QWidget* parent) : Screen(parent), m_tirar(datos.tirar) {
    setObjectName(datos.objectName);
    aplicarReglaDeSesionCerrada(this);

    auto* cuerpo = new QWidget;
    m_columna = columnaSinMargenes(cuerpo);
    if (datos.pista) {
        construirBusqueda(cuerpo, *datos.pista);
        // The column takes the padded strip around the box, not the box itself, so the margins
        // come with it.
        m_columna->addWidget(m_busqueda->parentWidget());
    }
    construirLista(datos);
    m_columna->addWidget(m_area, 1);
    if (datos.marco == Marco::seccion) {
        m_marco = new AppScaffold(this, datos.titulo, datos.seccion);
        m_marco->setCuerpo(cuerpo);
    } else {
        auto* raiz = columnaSinMargenes(this);
        m_barra = new BarraDePagina(this, datos.titulo);
        raiz->addWidget(m_barra);
        raiz->addWidget(cuerpo, 1);
    }
    if (!datos.textoAgregar.isEmpty()) construirAgregar(datos);
}

EstadoVacio* PaginaDeLista::vacio() const { return m_lista->vacio(); }

// An empty list alone is not enough: while loading or after a failure there are no rows either, so
// the pane must also be on its data page.
bool PaginaDeLista::vacia() const { return !hayFilas() && m_pane->pagina() == AsyncPane::Pagina::datos; }

// Once `mostrarVista` has set a model it alone counts, since m_filas stays empty on a painted
// list.
bool PaginaDeLista::hayFilas() const { return m_modelo ? m_modelo->rowCount() > 0 : !m_filas.isEmpty(); }

void PaginaDeLista::construirBusqueda(QWidget* cuerpo, const QString& pista) {
    auto* franja = new QWidget(cuerpo);
    auto* fila = new QVBoxLayout(franja);
    fila->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    m_busqueda = new CampoDeBusqueda(pista, kTamanoDeLaBusqueda, franja);
    m_busqueda->setObjectName(QStringLiteral("busqueda"));
    fila->addWidget(m_busqueda);
}

void PaginaDeLista::construirLista(const Datos& datos) {
    m_lista = new ListaDeFilas(datos.textoVacio, nullptr, datos.forma);
    if (!datos.iconoVacio.isEmpty()) m_lista->vacio()->setIcono(datos.iconoVacio, AppTheme::Color::textoSecundario);
    // Decided by the same text that makes the constructor build the button, so the room and the
    // button go together.
    if (!datos.textoAgregar.isEmpty()) m_lista->setEspacioAlPie(BotonFlotante::kEspacioAlPie);
    m_pane = new AsyncPane(m_lista);
    m_area = new AreaRefrescable([this] { return refrescar(); });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
}

void PaginaDeLista::construirAgregar(const Datos& datos) {
    BotonFlotante* agregar =
        datos.agregarExtendido
            ? BotonFlotante::extendido(QStringLiteral("add"), datos.textoAgregar, datos.agregarExtendido)
            : new BotonFlotante(QStringLiteral("add"), datos.textoAgregar);
    m_agregar = agregar;
    // `abrirNuevo` is virtual and looked up at the click, so a subclass's override runs although
    // this connection is made in the base constructor.
    connect(agregar, &QPushButton::clicked, this, [this] { abrirNuevo(); });
    if (m_marco)
        m_marco->setBotonFlotante(agregar);
    else
        agregar->flotarSobre(this);
    if (!datos.permisoParaAgregar) return;
    // Hidden until a user value that holds the permission arrives; each later value, none
    // included, decides again.
    m_agregar->setVisible(false);
    m_ref.watch(usuarioActualProvider, [this, permiso = *datos.permisoParaAgregar](const std::optional<UserModel>& u) {
        m_agregar->setVisible(puede(u, permiso));
    });
}

// Inserting at the index of m_area puts the strip right above it: [search, area] becomes [search,
// strip, area]. A second strip lands below the first.
void PaginaDeLista::ponerSobreLasFilas(QWidget* franja) { m_columna->insertWidget(m_columna->indexOf(m_area), franja); }

void PaginaDeLista::agregarAccion(QWidget* accion) {
    if (m_marco)
        m_marco->agregarAccion(accion);
    else
        m_barra->agregarAccion(accion);
}

void PaginaDeLista::mostrarVista(QListView* vista, QAbstractItemModel* modelo, QAbstractItemDelegate* filas,
                                 const std::function<void(const QModelIndex&)>& alTocar, QWidget* contenido) {
    prepararVistaDeFilas(vista, modelo, filas, alTocar);
    m_modelo = modelo;
    m_lista->setVista(contenido ? contenido : vista);
    // A local list may lose rows, or be read again, after it was shown (a pull).
    const auto vacioOFilas = [this] { m_lista->mostrarVista(m_modelo->rowCount() > 0); };
    connect(modelo, &QAbstractItemModel::modelReset, this, vacioOFilas);
    connect(modelo, &QAbstractItemModel::rowsRemoved, this, vacioOFilas);
    connect(modelo, &QAbstractItemModel::rowsInserted, this, vacioOFilas);
    vacioOFilas();
}

void PaginaDeLista::redibujar() {
    // m_redibujar stays empty until `mostrarLista` gets its first answer, so before that, or on a
    // painted list, this does nothing.
    if (m_redibujar && m_pane->pagina() == AsyncPane::Pagina::datos) m_redibujar();
}

QCoro::Task<void> PaginaDeLista::refrescar() {
    // Over rows only, the pull does nothing over the empty text or the failed page.
    const bool sinFilas = !hayFilas() || m_pane->pagina() != AsyncPane::Pagina::datos;
    // With Tirar::siempre a failed page still reloads; with sobreFilas it gets a task that is
    // already finished. That lambda must capture nothing, as it dies with this statement.
    if ((m_tirar == Tirar::sobreFilas && sinFilas) || !m_recargar) return []() -> QCoro::Task<void> { co_return; }();
    return m_recargar();
}

void PaginaDeLista::setFilas(const QList<QWidget*>& filas) {
    m_filas = filas;
    m_lista->setFilas(filas);
}
