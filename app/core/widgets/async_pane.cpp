/*
 * Switches a stacked widget between a spinner, a failure text and the caller's data widget. The
 * three mostrar methods, called from the callback that watch() sets up, change the page and
 * m_ultimoError together, so an error is held only while the failure page is up. The failure text
 * is worked out from that held error, which lets it be reworded while it shows.
 */
#include "core/widgets/async_pane.h"

#include "core/async/lanzar.h"
#include "core/theme/app_colors.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/estado_vacio.h"
#include "core/theme/medidas.h"
#include "core/widgets/spinner.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

// A null `datos` is replaced by an empty widget, so m_datos can be compared and shown without a
// null check.
AsyncPane::AsyncPane(QWidget* datos, QWidget* parent)
    : QWidget(parent), m_paginas(new QStackedWidget(this)), m_datos(datos ? datos : new QWidget) {
    auto* capa = columnaSinMargenes(this);
    capa->addWidget(m_paginas);

    m_carga = new QWidget;
    m_carga->setObjectName(QStringLiteral("paginaDeCarga"));
    auto* centro = new QVBoxLayout(m_carga);
    m_spinner = new Spinner(36, m_carga);
    centro->addWidget(m_spinner, 0, Qt::AlignCenter);

    auto* paginaDeError = new QWidget;
    paginaDeError->setObjectName(QStringLiteral("paginaDeError"));
    auto* columna = new QVBoxLayout(paginaDeError);
    columna->setContentsMargins(Espacio::xxl, Espacio::xxl, Espacio::xxl, Espacio::xxl);
    // The failed-load text in the look of every page's empty state; centred both ways.
    auto* estado = new EstadoVacio(QStringLiteral("cloud_off"), AppTheme::Color::textoSecundario, QString(), QString(),
                                   paginaDeError);
    estado->setObjectName(QStringLiteral("estadoDeError"));
    m_error = estado->titulo();
    m_error->setObjectName(QStringLiteral("textoDeError"));
    columna->addStretch(1);
    columna->addWidget(estado);
    columna->addStretch(1);

    // The order matters: the first page added is the current one, so the pane starts on the
    // spinner, and mostrarError() finds the failure page by its index, 1.
    m_paginas->addWidget(m_carga);
    m_paginas->addWidget(paginaDeError);
    m_paginas->addWidget(m_datos);
}

void AsyncPane::setTextoDeError(const QString& texto) {
    m_textoPropio = texto;
    // With no error held there is nothing to redraw; the new text is picked up by the next
    // mostrarError().
    if (m_ultimoError) m_error->setText(textoDeError());
}

AsyncPane::Pagina AsyncPane::pagina() const {
    const QWidget* actual = m_paginas->currentWidget();
    if (actual == m_datos) return Pagina::datos;
    return actual == m_carga ? Pagina::cargando : Pagina::error;
}

QString AsyncPane::textoDeError() const {
    if (!m_ultimoError) return {};
    return m_textoPropio.isEmpty() ? textoDeErrorPredeterminado(m_ultimoError) : m_textoPropio;
}

QString AsyncPane::textoDeErrorPredeterminado(const std::exception_ptr& error) {
    return QStringLiteral("Error: ") + mensajeDeExcepcion(error);
}

void AsyncPane::mostrarCarga() {
    m_ultimoError = nullptr;
    m_paginas->setCurrentWidget(m_carga);
}

void AsyncPane::mostrarError(const std::exception_ptr& error) {
    // Stored before the text is set, because textoDeError() reads it and returns an empty string
    // without it.
    m_ultimoError = error;
    m_error->setText(textoDeError());
    m_paginas->setCurrentWidget(m_paginas->widget(1));
}

void AsyncPane::mostrarDatos() {
    m_ultimoError = nullptr;
    m_paginas->setCurrentWidget(m_datos);
}

QFrame* divisorDeFilas(QWidget* parent) {
    auto* d = new QFrame(parent);
    d->setObjectName(QStringLiteral("divisor"));
    d->setProperty("divisor", true);
    return d;
}
