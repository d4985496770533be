/*
 * Lays out a search box over a fixed area that shows either a hint or the result rows, and leaves
 * the request and the choice to the derived picker. Typing goes through m_busqueda, which calls
 * the picker's buscar after the pause; the picker hands its request to buscarCon, whose current
 * answer reaches mostrarResultados. Each answer rebuilds the rows from scratch, and a tapped row
 * reports its position through elegirIndice.
 */
#include "screens/comun/buscador_dialog.h"

#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/campo_de_busqueda.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "providers/base/plataforma_providers.h"
#include "screens/comun/piezas_de_lista.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoDelBuscador = 400;
constexpr int kAltoDeLosResultados = 280;
constexpr int kTamanoDeLaCaja = 16;
}  // namespace

// The callbacks reach limpiar and buscar, which are pure virtual here, so they must not run before
// the derived constructor is done; the box's textEdited is what sets them off.
BuscadorDialog::BuscadorDialog(const Datos& datos, QWidget* parent)
    : DialogCard(parent),
      m_datos(datos),
      m_busqueda(
          m_ref.read(temporizadoresProvider), kEspera,
          [this] {
              limpiar();
              mostrarResultados({});
              m_caja->setBuscando(false);
          },
          [this](const QString& texto) { buscar(texto); }) {
    setObjectName(datos.objectName);
    setTitle(datos.titulo);

    auto* contenido = new QWidget(this);
    contenido->setFixedWidth(kAnchoDelBuscador);
    auto* col = columnaSinMargenes(contenido, Espacio::m);
    m_caja = new CampoDeBusqueda(datos.pista, kTamanoDeLaCaja, contenido);
    m_caja->setObjectName(QString::fromLatin1(datos.nombreCaja));
    col->addWidget(m_caja);
    connect(m_caja, &QLineEdit::textEdited, this, [this](const QString& texto) { m_busqueda.alCambiar(texto); });

    auto* area = new QWidget(contenido);
    area->setObjectName(QStringLiteral("areaResultados"));
    area->setFixedHeight(kAltoDeLosResultados);
    m_area = new QStackedLayout(area);
    m_vacio = etiquetaDeTema(kSinResultados, AppFonts::estilo(Texto::lectura), AppTheme::Rol::textoSecundario, area,
                             "sinResultados");
    m_vacio->setAlignment(Qt::AlignCenter);
    // The order of insertion matters: mostrarResultados expects the hint at index 0 and the
    // scrolling area at index 1.
    m_area->addWidget(m_vacio);
    auto* desplazable = areaDesplazable(datos.nombreLista, Desplazamiento::vertical, area);
    m_area->addWidget(desplazable);
    col->addWidget(area);
    body()->addWidget(contenido);
}

QList<QAbstractButton*> BuscadorDialog::filas() const {
    if (!m_lista) return {};
    return m_lista->findChildren<QAbstractButton*>(QString::fromLatin1(m_datos.nombreFila), Qt::FindDirectChildrenOnly);
}

// A spontaneous hide comes from the window system, such as minimising, and leaves the search
// alone; only a hide made by the program discards it.
void BuscadorDialog::hideEvent(QHideEvent* e) {
    // Closed: no search runs after the dialog is gone, and no late answer lands in it.
    if (!e->spontaneous()) m_busqueda.descartar();
    DialogCard::hideEvent(e);
}

void BuscadorDialog::empezarBusqueda() { m_caja->setBuscando(true); }

void BuscadorDialog::terminarBusqueda() { m_caja->setBuscando(false); }

void BuscadorDialog::mostrarResultados(const QList<Resultado>& resultados) {
    auto* desplazable = static_cast<QScrollArea*>(m_area->widget(1));
    // The old rows go even when the new answer is empty, so filas() does not report results that
    // are no longer shown.
    piezas::soltarFilas(desplazable, m_lista);
    if (resultados.isEmpty()) {
        m_area->setCurrentIndex(0);
        return;
    }
    m_lista = new QWidget;
    auto* col = columnaSinMargenes(m_lista);
    for (int i = 0; i < resultados.size(); ++i) {
        const Resultado& r = resultados[i];
        if (i > 0) col->addWidget(divisorDeFilas(m_lista));
        auto* fila = new piezas::FilaTocable(m_datos.nombreFila, r.nombre, m_lista);
        fila->setProperty(m_datos.propiedadId, r.id);
        auto* textos = new QVBoxLayout(fila);
        textos->setContentsMargins(16, 10, 16, 10);
        textos->setSpacing(Espacio::fino);
        textos->addWidget(etiquetaDeTema(r.nombre, AppFonts::estilo(Texto::destacado), AppTheme::Rol::textoPrincipal,
                                         fila, "nombre"));
        // An absent detail and an empty one are treated alike: the row has no second label.
        if (r.detalle && !r.detalle->isEmpty())
            textos->addWidget(etiquetaDeTema(*r.detalle, AppFonts::estilo(Texto::cuerpo),
                                             AppTheme::Rol::textoSecundario, fila, m_datos.nombreDetalle));
        // Clicks on the texts go to the row beneath.
        for (QLabel* l : fila->findChildren<QLabel*>()) l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The row keeps its position, not its record. buscarCon gives alLlegar the records in this
        // same order, so a picker must store them unsorted for the index to match.
        connect(fila, &QAbstractButton::clicked, this, [this, i] { elegirIndice(i); });
        col->addWidget(fila);
    }
    col->addStretch(1);
    // m_lista was created without a parent; the scrolling area takes ownership of it here.
    desplazable->setWidget(m_lista);
    m_area->setCurrentIndex(1);
}
