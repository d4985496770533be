/*
 * Shows the sales report of one month under a chosen grouping. Control runs one way: the segment
 * buttons and the month chevrons only write to their providers, and the watches set at the end of
 * the constructor bring the new values back to the buttons, the month text and the rows. The page
 * keeps no copy of the grouping or the month, so the providers are the one source for both. Each
 * new report replaces the whole set of rows.
 */
#include "screens/reportes/reportes_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/lista_de_filas.h"
#include "core/widgets/selector_de_mes.h"
#include "providers/reportes_providers.h"
#include "screens/comun/textos_de_fila.h"
#include "screens/comun/marco/app_scaffold.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
// The segment row is capped at the width of the list's rows, so that the two line up on a wide
// window.
constexpr int kAnchoDeReportes = ListaDeFilas::kAnchoMaximo;

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString ReporteTile::textoDeSubtitulo(const ReporteFilaModel& fila) {
    // The plural follows the count and the profit is optional: 1 gives "1 venta", 0 gives "0
    // ventas", and 3 with a profit gives "3 ventas · Ganancia: " and the amount. A missing profit
    // leaves the part out, while a profit of zero is still written.
    QString t = QString::number(fila.cantidad) + QStringLiteral(" venta");
    if (fila.cantidad != 1) t += QLatin1Char('s');
    if (fila.ganancia) t += QStringLiteral(" · Ganancia: ") + pesosPlano(*fila.ganancia);
    return t;
}

ReporteTile::ReporteTile(const ReporteFilaModel& fila, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReporteTile"));
    auto* linea = new QHBoxLayout(this);
    linea->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    linea->setSpacing(Espacio::l);
    // The texts go into the row's layout first and the total is added after them, which puts it at
    // the end of the row.
    const TextosDeFila textos = agregarTextosDeFila(linea, fila.etiqueta, textoDeSubtitulo(fila), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;
    m_total = etiquetaDeTema(pesosPlano(fila.totalVendido), AppFonts::estilo(Texto::destacadoFuerte), R::textoPrincipal,
                             this, "total");
    linea->addWidget(m_total, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

QString ReportesScreen::etiquetaDeTipo(TipoReporte tipo) {
    // There is no default, so a compiler that checks enum switches can point out a grouping added
    // without its label.
    switch (tipo) {
    case TipoReporte::rubro:
        return QStringLiteral("Por rubro");
    case TipoReporte::marca:
        return QStringLiteral("Por marca");
    case TipoReporte::zona:
        return QStringLiteral("Por zona");
    case TipoReporte::vendedor:
        return QStringLiteral("Por vendedor");
    }
    // Reached only by a value outside the cases above; the label is then empty.
    return {};
}

QString ReportesScreen::textoDeMes(QDate primerDia) { return mesYAnio(primerDia); }

// Builds one checkable button per grouping, in the order of tiposReporte, and records them in
// m_tipos, which marcar later walks.
QWidget* ReportesScreen::construirSegmentos(QWidget* padre) {
    auto* segmentos = filaSinMargenes();
    const QList<TipoReporte> tipos = tiposReporte();
    for (qsizetype i = 0; i < tipos.size(); ++i) {
        const TipoReporte tipo = tipos[i];
        auto* b = new QPushButton(etiquetaDeTipo(tipo), padre);
        b->setObjectName(QStringLiteral("tipo"));
        // The grouping travels on the button as an int; marcar converts it back to compare it with
        // the chosen one.
        b->setProperty("tipo", int(tipo));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFont(AppFonts::estilo(Texto::cuerpoFuerte));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The style depends on the place in the row: four buttons get inicio, medio, medio, fin.
        b->setProperty("extremo", i == 0                  ? QStringLiteral("inicio")
                                  : i + 1 == tipos.size() ? QStringLiteral("fin")
                                                          : QStringLiteral("medio"));
        AppTheme::aplicarRol(b, R::segmento);
        // clicked comes from the user and not from setChecked, so the setChecked calls in marcar
        // cannot start this handler again.
        connect(b, &QPushButton::clicked, this, [this, tipo] {
            // The held one is not set again (that would fetch the same report); its click unchecked it.
            if (m_ref.read(reporteTipoProvider) != tipo) m_ref.read(reporteTipoProvider.notifier()).setState(tipo);
            marcar(m_ref.read(reporteTipoProvider));
        });
        segmentos->addWidget(b);
        m_tipos << b;
    }
    auto* filaSegmentos = new QWidget(padre);
    filaSegmentos->setMaximumWidth(kAnchoDeReportes);
    filaSegmentos->setLayout(segmentos);
    filaSegmentos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return filaSegmentos;
}

ReportesScreen::ReportesScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ReportesScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Reportes"), AppSection::reportes);

    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(Espacio::l, Espacio::l, Espacio::l, 0);
    col->setSpacing(Espacio::m);

    // 1. The four groupings, one segmented row.
    col->addWidget(construirSegmentos(cuerpo), 0, Qt::AlignHCenter);

    // 2. The month, between the chevrons.
    m_selectorDeMes = new SelectorDeMes(cuerpo);
    col->addWidget(m_selectorDeMes);
    // The chevrons move only the provider; the text between them changes through the watch on
    // reporteMesProvider below.
    connect(m_selectorDeMes, &SelectorDeMes::anterior, this,
            [this] { m_ref.read(reporteMesProvider.notifier()).anterior(); });
    connect(m_selectorDeMes, &SelectorDeMes::siguiente, this,
            [this] { m_ref.read(reporteMesProvider.notifier()).siguiente(); });

    // 3. The report.
    m_lista = new ListaDeFilas(QStringLiteral("No hay ventas en este período"));
    auto* desplazable = areaDesplazable("desplazable", Desplazamiento::ambos);
    desplazable->setWidget(m_lista);
    m_pane = new AsyncPane(desplazable);
    // The rows of the month that was shown would read as the new month's: a change shows the spinner.
    m_pane->setCargaAlCambiar(true);
    col->addWidget(m_pane, 1);
    m_marco->setCuerpo(cuerpo);

    // The callbacks use m_tipos, m_selectorDeMes and m_lista, so they are registered once all of
    // these exist.
    m_ref.watch(reporteTipoProvider, [this](TipoReporte elegido) { marcar(elegido); });
    m_ref.watch(reporteMesProvider, [this](const QDate& mes) { m_selectorDeMes->setTexto(textoDeMes(mes)); });
    m_pane->watch(m_ref, reporteDataProvider, [this](const QList<ReporteFilaModel>& filas) { render(filas); });
}

void ReportesScreen::marcar(TipoReporte elegido) {
    // Sets every button and not just the chosen one, since the buttons are in no exclusive group
    // here: this loop is what keeps a single one checked.
    for (QPushButton* b : std::as_const(m_tipos)) b->setChecked(TipoReporte(b->property("tipo").toInt()) == elegido);
}

void ReportesScreen::render(const QList<ReporteFilaModel>& filas) {
    QList<QWidget*> nuevas;
    // Only the pointers are dropped here; the widgets themselves are left to the list, which gets
    // the new set in setFilas. m_filas must match what the list shows, because filas() hands it
    // out.
    m_filas.clear();
    for (const ReporteFilaModel& f : filas) {
        auto* fila = new ReporteTile(f, m_lista->tarjeta());
        // Two lists are needed because a QList<ReporteTile*> does not convert to the
        // QList<QWidget*> passed to setFilas.
        nuevas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(nuevas);
}
