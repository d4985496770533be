#include "screens/comun/pagina_de_lista.h"

#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/boton_flotante.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kTamanoDeLaBusqueda = 16;
}  // namespace

PaginaDeLista::PaginaDeLista(const Datos& datos, QWidget* parent) : Screen(parent) {
    setObjectName(datos.objectName);
    aplicarReglaDeSesionCerrada(this);
    m_marco = new AppScaffold(this, datos.titulo, datos.seccion);

    auto* cuerpo = new QWidget;
    auto* col = columnaSinMargenes(cuerpo);
    if (datos.pista) {
        construirBusqueda(cuerpo, *datos.pista);
        col->addWidget(m_busqueda->parentWidget());
    }
    construirLista(datos);
    col->addWidget(m_area, 1);
    m_marco->setCuerpo(cuerpo);
    if (datos.permisoParaAgregar) construirAgregar(*datos.permisoParaAgregar, datos.textoAgregar);
}

EstadoVacio* PaginaDeLista::vacio() const { return m_lista->vacio(); }

bool PaginaDeLista::vacia() const { return m_filas.isEmpty() && m_pane->pagina() == AsyncPane::Pagina::datos; }

void PaginaDeLista::construirBusqueda(QWidget* cuerpo, const QString& pista) {
    auto* franja = new QWidget(cuerpo);
    auto* fila = new QVBoxLayout(franja);
    fila->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, Espacio::l);
    m_busqueda = new CampoDeBusqueda(pista, kTamanoDeLaBusqueda, franja);
    m_busqueda->setObjectName(QStringLiteral("busqueda"));
    fila->addWidget(m_busqueda);
}

void PaginaDeLista::construirLista(const Datos& datos) {
    m_lista = new ListaDeFilas(datos.textoVacio, nullptr, ListaDeFilas::Forma::llana);
    m_lista->vacio()->setIcono(datos.iconoVacio, AppTheme::Color::textoSecundario);
    m_lista->setEspacioAlPie(BotonFlotante::kEspacioAlPie);
    m_pane = new AsyncPane(m_lista);
    m_area = new AreaRefrescable([this] { return refrescar(); });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
}

void PaginaDeLista::construirAgregar(Permiso permiso, const QString& texto) {
    auto* agregar = new BotonFlotante(QStringLiteral("add"), texto);
    m_agregar = agregar;
    connect(agregar, &QPushButton::clicked, this, [this] { abrirNuevo(); });
    m_marco->setBotonFlotante(agregar);
    m_agregar->setVisible(false);
    m_ref.watch(usuarioActualProvider, [this, permiso](const std::optional<UserModel>& u) {
        m_agregar->setVisible(puede(u, permiso));
    });
}

QCoro::Task<void> PaginaDeLista::refrescar() {
    // The pull is offered over rows only: over the empty text or the failed page it does nothing.
    if (m_filas.isEmpty() || m_pane->pagina() != AsyncPane::Pagina::datos || !m_recargar) return []() -> QCoro::Task<void> {
        co_return;
    }();
    return m_recargar();
}

void PaginaDeLista::setFilas(const QList<QWidget*>& filas) {
    m_filas = filas;
    m_lista->setFilas(filas);
}
