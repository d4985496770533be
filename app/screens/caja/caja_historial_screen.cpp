#include "screens/caja/caja_historial_screen.h"

#include "core/formato/dinero.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/barra_de_pagina.h"
#include "core/widgets/disco.h"
#include "core/widgets/disposicion.h"
#include "core/widgets/etiqueta_de_tema.h"
#include "core/widgets/lista_de_filas.h"
#include "providers/caja_providers.h"
#include "screens/comun/textos_de_fila.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

using R = AppTheme::Rol;
using C = AppTheme::Color;

}  // namespace

// ---------------------------------------------------------------------------------------------- row

QString CajaHistorialItem::textoDeTitulo(const CajaModel& caja) {
    if (caja.estado == CajaModel::kEstadoAbierta) return QStringLiteral("Abierta");
    const QString cuando = caja.cerradaAt && caja.cerradaAt->isValid()
                               ? caja.cerradaAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                               : QStringLiteral("-");
    return QStringLiteral("Cerrada — ") + cuando;
}

QString CajaHistorialItem::textoDeSubtitulo(const CajaModel& caja) {
    QStringList partes;
    if (caja.nombreDispositivo && !caja.nombreDispositivo->isEmpty()) partes << *caja.nombreDispositivo;
    if (caja.usuarioNombre && !caja.usuarioNombre->isEmpty()) partes << *caja.usuarioNombre;
    partes << QStringLiteral("Inicial: ") + pesosPlano(caja.montoInicial);
    return partes.join(QStringLiteral(" · "));
}

CajaHistorialItem::CajaHistorialItem(const CajaModel& caja, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CajaHistorialItem"));
    setProperty("cajaId", caja.id);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(Espacio::l, Espacio::m, Espacio::l, Espacio::m);
    fila->setSpacing(Espacio::l);
    const TextosDeFila textos = agregarTextosDeFila(fila, textoDeTitulo(caja), textoDeSubtitulo(caja), this);
    m_titulo = textos.titulo;
    m_subtitulo = textos.subtitulo;
    if (caja.estaAbierta()) {
        // The small filled circle of an open register.
        m_punto = Disco::punto(12, {C::exito}, this);
        m_punto->setObjectName(QStringLiteral("abierta"));
        m_punto->setProperty("color", AppTheme::color(this, C::exito));
        fila->addWidget(m_punto, 0, Qt::AlignVCenter);
        return;
    }
    const qint64 d = caja.diferencia.value_or(0);
    m_diferencia = etiquetaDeTema(pesosPlano(d), AppFonts::estilo(Texto::lecturaFuerte),
                                  d == 0 ? R::textoDeExito : d < 0 ? R::textoDeError : R::textoDeAdvertencia, this,
                                  "diferencia");
    fila->addWidget(m_diferencia, 0, Qt::AlignVCenter);
}

// --------------------------------------------------------------------------------------------- page

CajaHistorialScreen::CajaHistorialScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("CajaHistorialScreen"));
    auto* raiz = columnaSinMargenes(this);
    raiz->addWidget(new BarraDePagina(this, QStringLiteral("Historial de caja")));

    m_lista = new ListaDeFilas(QStringLiteral("Todavía no hay cajas registradas."));
    m_pane = new AsyncPane(m_lista);
    m_pane->setTextoDeError(QStringLiteral("No pudimos cargar el historial."));
    m_area = new AreaRefrescable([this] {
        m_ref.invalidate(cajaHistorialProvider);
        return esperarRecarga(m_ref.read(cajaHistorialProvider.future()));
    });
    m_area->setObjectName(QStringLiteral("area"));
    m_area->setContenido(m_pane);
    raiz->addWidget(m_area, 1);

    m_pane->watch(m_ref, cajaHistorialProvider,
                  [this](const PaginatedResponse<CajaModel>& pagina) { render(pagina.data()); });
}

void CajaHistorialScreen::render(const QList<CajaModel>& cajas) {
    m_filas.clear();
    QList<QWidget*> filas;
    for (const CajaModel& caja : cajas) {
        auto* fila = new CajaHistorialItem(caja, m_lista->tarjeta());
        filas << fila;
        m_filas << fila;
    }
    m_lista->setFilas(filas);
}
