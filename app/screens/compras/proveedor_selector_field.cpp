#include "screens/compras/proveedor_selector_field.h"

#include "core/async/lanzar.h"
#include "core/navigation/screen.h"
#include "core/navigation/widget_abierto.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/material_icon.h"
#include "providers/base/plataforma_providers.h"
#include "providers/proveedores_providers.h"
#include "screens/comun/piezas_de_lista.h"

#include <QEvent>
#include <QFrame>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoBuscadorProveedor = 400;
constexpr int kAltoResultadosProveedor = 280;

}  // namespace

// ------------------------------------------------------------------------------------------ the field

ProveedorSelectorField::ProveedorSelectorField(std::optional<ProveedorModel> proveedor, AlElegirProveedor alElegir,
                                               QWidget* parent)
    : QWidget(parent), m_alElegir(std::move(alElegir)) {
    setObjectName(QStringLiteral("ProveedorSelectorField"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* lupa = new QLabel;
    lupa->setObjectName(QStringLiteral("iconoBuscar"));
    lupa->setPixmap(pixmapMaterial(QStringLiteral("search"), AppTheme::color(this, AppTheme::Color::textoSecundario), 24,
                                   devicePixelRatioF()));
    AppTextField::Options opciones;
    opciones.label = QStringLiteral("Proveedor");
    opciones.trailing = lupa;
    m_campo = new AppTextField(std::move(opciones), this);
    m_campo->setObjectName(QStringLiteral("campoProveedor"));
    m_campo->lineEdit()->setReadOnly(true);
    m_campo->lineEdit()->setCursor(Qt::PointingHandCursor);
    m_campo->setCursor(Qt::PointingHandCursor);
    m_campo->installEventFilter(this);
    m_campo->lineEdit()->installEventFilter(this);
    capa->addWidget(m_campo);
    setProveedor(std::move(proveedor));
}

void ProveedorSelectorField::setProveedor(std::optional<ProveedorModel> proveedor) {
    m_proveedor = std::move(proveedor);
    m_campo->setText(m_proveedor ? m_proveedor->nombre : QStringLiteral("Elegí un proveedor"));
    m_campo->lineEdit()->setCursorPosition(0);
}

bool ProveedorSelectorField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_campo || watched == m_campo->lineEdit()) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            elegir();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
                elegir();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProveedorSelectorField::elegir() {
    DialogHost* host = DialogHost::of(this);
    if (!host) return;
    // The choice reaches the caller only while this field is still shown.
    auto alElegir = [campo = QPointer<ProveedorSelectorField>(this)](const ProveedorModel& p) {
        if (campo && widgetAbierto(campo) && campo->m_alElegir) campo->m_alElegir(p);
    };
    lanzar(host->mostrar(new ProveedorBuscadorDialog(std::move(alElegir))), QStringLiteral("ProveedorSelectorField"));
}

// ------------------------------------------------------------------------------------ the search dialog

ProveedorBuscadorDialog::ProveedorBuscadorDialog(AlElegirProveedor alElegir, QWidget* parent)
    : DialogCard(parent),
      m_alElegir(std::move(alElegir)),
      m_busqueda(
          m_ref.read(temporizadoresProvider), kEspera,
          [this] {
              mostrar({});
              m_caja->setBuscando(false);
          },
          [this](const QString& texto) { buscar(texto); }) {
    setObjectName(QStringLiteral("ProveedorBuscadorDialog"));
    setTitle(QStringLiteral("Elegir proveedor"));

    auto* contenido = new QWidget(this);
    contenido->setFixedWidth(kAnchoBuscadorProveedor);
    auto* col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(Espacio::m);
    m_caja = new CampoDeBusqueda(QStringLiteral("Buscar por nombre..."), 16, contenido);
    m_caja->setObjectName(QStringLiteral("buscarProveedor"));
    col->addWidget(m_caja);
    connect(m_caja, &QLineEdit::textEdited, this, [this](const QString& texto) { m_busqueda.alCambiar(texto); });

    auto* area = new QWidget(contenido);
    area->setObjectName(QStringLiteral("areaResultados"));
    area->setFixedHeight(kAltoResultadosProveedor);
    m_area = new QStackedLayout(area);
    m_vacio = etiquetaDeTema(QStringLiteral("Buscá para ver resultados"), AppFonts::estilo(Texto::lectura),
                             AppTheme::Rol::textoSecundario, area, "sinResultados");
    m_vacio->setAlignment(Qt::AlignCenter);
    m_area->addWidget(m_vacio);
    auto* desplazable = new QScrollArea(area);
    desplazable->setObjectName(QStringLiteral("listaProveedores"));
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setFrameShape(QFrame::NoFrame);
    m_area->addWidget(desplazable);
    col->addWidget(area);
    body()->addWidget(contenido);

    addAction(QStringLiteral("Cancelar"), std::optional<QVariant>())->setObjectName(QStringLiteral("cancelar"));
    m_caja->setFocus(Qt::OtherFocusReason);
}

QList<QAbstractButton*> ProveedorBuscadorDialog::filas() const {
    if (!m_lista) return {};
    return m_lista->findChildren<QAbstractButton*>(QStringLiteral("proveedor"), Qt::FindDirectChildrenOnly);
}

void ProveedorBuscadorDialog::hideEvent(QHideEvent* e) {
    // Closed: no search runs after the dialog is gone, and no late answer lands in it.
    if (!e->spontaneous()) m_busqueda.descartar();
    DialogCard::hideEvent(e);
}

void ProveedorBuscadorDialog::buscar(const QString& texto) {
    const int turno = m_busqueda.empezar();
    m_caja->setBuscando(true);
    auto pedido = [](ProveedoresRepository repo, QString t) -> QCoro::Task<PaginatedResponse<ProveedorModel>> {
        co_return co_await repo.listar(std::move(t));
    };
    alTerminarEn(
        this, pedido(m_ref.read(proveedoresRepositoryProvider), texto),
        [this, turno](const PaginatedResponse<ProveedorModel>& pagina) {
            if (!m_busqueda.terminar(turno)) return;
            m_caja->setBuscando(false);
            mostrar(pagina.data());
        },
        // A failed search keeps the earlier results and says nothing.
        [this, turno] {
            if (m_busqueda.terminar(turno)) m_caja->setBuscando(false);
        });
}

void ProveedorBuscadorDialog::mostrar(QList<ProveedorModel> resultados) {
    m_resultados = std::move(resultados);
    auto* desplazable = static_cast<QScrollArea*>(m_area->widget(1));
    piezas::soltarFilas(desplazable, m_lista);
    if (m_resultados.isEmpty()) {
        m_area->setCurrentIndex(0);
        return;
    }
    m_lista = new QWidget;
    auto* col = new QVBoxLayout(m_lista);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (int i = 0; i < m_resultados.size(); ++i) {
        const ProveedorModel proveedor = m_resultados[i];
        if (i > 0) col->addWidget(divisorDeFilas(m_lista));
        auto* fila = new piezas::FilaTocable("proveedor", proveedor.nombre, m_lista);
        fila->setProperty("proveedorId", proveedor.id);
        auto* textos = new QVBoxLayout(fila);
        textos->setContentsMargins(16, 10, 16, 10);
        textos->setSpacing(Espacio::fino);
        textos->addWidget(etiquetaDeTema(proveedor.nombre, AppFonts::estilo(Texto::destacado),
                                         AppTheme::Rol::textoPrincipal, fila, "nombre"));
        if (proveedor.cuit && !proveedor.cuit->isEmpty())
            textos->addWidget(etiquetaDeTema(*proveedor.cuit, AppFonts::estilo(Texto::cuerpo),
                                             AppTheme::Rol::textoSecundario, fila, "cuit"));
        for (QLabel* l : fila->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(fila, &QAbstractButton::clicked, this, [this, proveedor] { elegido(proveedor); });
        col->addWidget(fila);
    }
    col->addStretch(1);
    desplazable->setWidget(m_lista);
    m_area->setCurrentIndex(1);
}

void ProveedorBuscadorDialog::elegido(const ProveedorModel& proveedor) {
    QPointer<ProveedorBuscadorDialog> yo(this);
    if (m_alElegir) m_alElegir(proveedor);
    if (yo) cerrar();
}
