#include "screens/empleados/comisiones_screen.h"

#include "core/formato/dinero.h"
#include "core/formato/fechas.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/selector_de_mes.h"
#include "providers/empleados_providers.h"
#include "screens/shell/app_scaffold.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString ComisionTile::textoDeSubtitulo(const ComisionEmpleadoModel& f) {
    if (!f.comisionPorcentaje) return QStringLiteral("Sin comisión configurada");
    return QString::number(*f.comisionPorcentaje) + QStringLiteral("% · ") + QString::number(f.cantidadVentas) +
           (f.cantidadVentas == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas")) + QStringLiteral(" · ") +
           pesosPlano(f.totalVendido) + QStringLiteral(" vendidos");
}

ComisionTile::ComisionTile(const ComisionEmpleadoModel& fila, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ComisionTile"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 10, 16, 10);
    h->setSpacing(16);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_titulo = etiquetaDeTema(fila.name, AppFonts::font(16), R::textoPrincipal, this, "titulo");
    textos->addWidget(m_titulo);
    m_subtitulo = etiquetaDeTema(textoDeSubtitulo(fila), AppFonts::font(14), R::textoSecundario, this, "subtitulo");
    m_subtitulo->setWordWrap(true);
    textos->addWidget(m_subtitulo);
    h->addLayout(textos, 1);
    m_comision = etiquetaDeTema(pesosPlano(fila.comisionCalculada), AppFonts::font(16, 700), R::textoPrincipal, this,
                                "comision");
    h->addWidget(m_comision, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

ComisionesScreen::ComisionesScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("ComisionesScreen"));
    auto* marco = new AppScaffold(this, QStringLiteral("Comisiones"));

    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_selector = new SelectorDeMes(cuerpo);
    connect(m_selector, &SelectorDeMes::anterior, this, [this] { m_ref.read(comisionesMesProvider.notifier()).anterior(); });
    connect(m_selector, &SelectorDeMes::siguiente, this, [this] { m_ref.read(comisionesMesProvider.notifier()).siguiente(); });
    col->addWidget(m_selector);

    m_vacio = etiquetaDeTema(QStringLiteral("No hay empleados cargados"), AppFonts::font(15), R::textoSecundario,
                             nullptr, "vacio");
    m_vacio->setAlignment(Qt::AlignCenter);
    m_vacio->setWordWrap(true);
    m_lista = new QWidget;
    m_lista->setObjectName(QStringLiteral("lista"));
    m_columna = new QVBoxLayout(m_lista);
    m_columna->setContentsMargins(0, 0, 0, 0);
    m_columna->setSpacing(0);
    auto* area = new QScrollArea;
    area->setObjectName(QStringLiteral("desplazable"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(m_lista);
    AppTheme::aplicarRol(area->verticalScrollBar(), R::barraFina);

    m_estados = new QStackedWidget;
    m_estados->addWidget(m_vacio);
    m_estados->addWidget(area);
    m_pane = new AsyncPane(m_estados, cuerpo);
    // The rows of the month that was shown would read as the new month's: a change shows the spinner.
    m_pane->setCargaAlCambiar(true);
    col->addWidget(m_pane, 1);
    marco->setCuerpo(cuerpo);

    m_ref.watch(comisionesMesProvider, [this](const QDate& mes) { m_selector->setTexto(mesYAnio(mes)); });
    m_pane->watch(m_ref, comisionesReporteProvider, [this](const ComisionesReporteModel& r) { render(r); });
}

void ComisionesScreen::render(const ComisionesReporteModel& reporte) {
    while (QLayoutItem* item = m_columna->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    m_filas.clear();
    if (reporte.empleados.isEmpty()) {
        m_estados->setCurrentWidget(m_vacio);
        return;
    }
    for (qsizetype i = 0; i < reporte.empleados.size(); ++i) {
        if (i > 0) m_columna->addWidget(divisorDeFilas(m_lista));
        auto* fila = new ComisionTile(reporte.empleados.at(i), m_lista);
        m_columna->addWidget(fila);
        m_filas << fila;
    }
    m_columna->addStretch(1);
    m_estados->setCurrentWidget(m_estados->widget(1));
}
