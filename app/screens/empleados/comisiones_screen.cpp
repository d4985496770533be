/*
 * Shows the commission report of one month as a selector above a list of rows. The chevrons only
 * move the month held in comisionesMesProvider, and the page hears of the change through its own
 * watch, which updates the selector's text. The report arrives separately through the pane, which
 * hands each one to render to rebuild the rows.
 */
#include "screens/empleados/comisiones_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/selector_de_mes.h"
#include "providers/empleados_providers.h"
#include "screens/comun/textos_de_fila.h"
#include "screens/comun/marco/app_scaffold.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString ComisionTile::textoDeSubtitulo(const ComisionEmpleadoModel& f) {
    // A missing percentage is not the same as 0. Missing replaces the whole line, sales figures
    // included, while 0 with three sales reads "0% · 3 ventas · ... vendidos".
    if (!f.comisionPorcentaje) return QStringLiteral("Sin comisión configurada");
    return QString::number(*f.comisionPorcentaje) + QStringLiteral("% · ") + QString::number(f.cantidadVentas) +
           (f.cantidadVentas == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas")) + QStringLiteral(" · ") +
           pesosPlano(f.totalVendido) + QStringLiteral(" vendidos");
}

ComisionTile::ComisionTile(const ComisionEmpleadoModel& fila, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ComisionTile"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(Espacio::l);
    const TextosDeFila textos = agregarTextosDeFila(h, fila.name, textoDeSubtitulo(fila), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;
    // The commission comes already calculated in the report. The row does not derive it from the
    // percentage and the total, so no rounding happens here.
    m_comision = etiquetaDeTema(pesosPlano(fila.comisionCalculada), AppFonts::estilo(Texto::destacadoFuerte),
                                R::textoPrincipal, this, "comision");
    h->addWidget(m_comision, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

ComisionesScreen::ComisionesScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ComisionesScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Comisiones"));

    auto* cuerpo = new QWidget;
    auto* col = columnaSinMargenes(cuerpo);
    m_selector = new SelectorDeMes(cuerpo);
    // The handlers do not touch the selector's text. Setting it here as well would give the month
    // two sources.
    connect(m_selector, &SelectorDeMes::anterior, this,
            [this] { m_ref.read(comisionesMesProvider.notifier()).anterior(); });
    connect(m_selector, &SelectorDeMes::siguiente, this,
            [this] { m_ref.read(comisionesMesProvider.notifier()).siguiente(); });
    col->addWidget(m_selector);

    m_lista = new ListaDeFilas(QStringLiteral("No hay empleados cargados"), nullptr, ListaDeFilas::Forma::llana);
    auto* area = areaDesplazable("desplazable", Desplazamiento::ambos);
    area->setWidget(m_lista);

    m_pane = new AsyncPane(area, cuerpo);
    // The rows of the month that was shown would read as the new month's: a change shows the spinner.
    m_pane->setCargaAlCambiar(true);
    col->addWidget(m_pane, 1);
    marco->setCuerpo(cuerpo);

    // The watches come last because their callbacks use m_selector and m_lista, which must exist
    // even if a value is delivered at once.
    m_ref.watch(comisionesMesProvider, [this](const QDate& mes) { m_selector->setTexto(mesYAnio(mes)); });
    m_pane->watch(m_ref, comisionesReporteProvider, [this](const ComisionesReporteModel& r) { render(r); });
}

// Replaces every row instead of updating the old ones. m_filas is cleared first so that filas()
// gives only the rows of the current report. The same pointers go into two lists because setFilas
// receives plain widgets and a QList of ComisionTile pointers does not convert to one of QWidget
// pointers.
void ComisionesScreen::render(const ComisionesReporteModel& reporte) {
    m_filas.clear();
    QList<QWidget*> filas;
    for (const ComisionEmpleadoModel& empleado : reporte.empleados) {
        auto* fila = new ComisionTile(empleado, m_lista->tarjeta());
        filas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(filas);
}
