#include "screens/notas_credito/notas_credito_list_screen.h"

#include "core/theme/app_theme.h"
#include "core/theme/medidas.h"
#include "core/widgets/area_refrescable.h"
#include "core/widgets/async_pane.h"
#include "core/widgets/estado_vacio.h"
#include "providers/notas_credito_providers.h"
#include "screens/comun/marco/app_scaffold.h"
#include "screens/comun/marco/sesion_navegacion.h"
#include "screens/notas_credito/nota_credito_list_item.h"

#include <QFrame>
#include <QStackedWidget>
#include <QVBoxLayout>

NotasCreditoListScreen::NotasCreditoListScreen(QWidget* parent) : Screen(parent) {
    setObjectName(QStringLiteral("NotasCreditoListScreen"));
    m_marco = new AppScaffold(this, QStringLiteral("Notas de crédito"), AppSection::notasCredito);

    m_paginas = new QStackedWidget;
    auto* vacia = new EstadoVacio(QStringLiteral("inbox"), AppTheme::Color::textoSecundario,
                                  QStringLiteral("Todavía no hay notas de crédito"));
    vacia->setObjectName(QStringLiteral("vacia"));
    m_vacia = EstadoVacio::centrado(vacia);
    m_area = new AreaRefrescable([this] { return recargar(); });
    m_area->setObjectName(QStringLiteral("lista"));
    m_paginas->addWidget(m_area);
    m_paginas->addWidget(m_vacia);

    m_panel = new AsyncPane(m_paginas);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_marco->setCuerpo(m_panel);
    m_panel->watch(m_ref, notasCreditoListProvider,
                   [this](const PaginatedResponse<NotaCreditoModel>& pagina) { render(pagina.data()); });
    aplicarReglaDeSesionCerrada(this);
}

bool NotasCreditoListScreen::vacia() const { return m_paginas->currentWidget() == m_vacia; }

void NotasCreditoListScreen::render(const QList<NotaCreditoModel>& notas) {
    if (notas.isEmpty()) {
        m_paginas->setCurrentWidget(m_vacia);
        return;
    }
    auto* lista = new QWidget;
    auto* col = new QVBoxLayout(lista);
    col->setContentsMargins(0, Espacio::s, 0, Espacio::s);
    col->setSpacing(0);
    for (int i = 0; i < notas.size(); ++i) {
        if (i > 0) {
            auto* d = new QFrame(lista);
            d->setProperty("divisor", true);
            col->addWidget(d);
        }
        col->addWidget(new NotaCreditoListItem(notas[i], lista));
    }
    col->addStretch(1);
    m_area->setContenido(lista);  // the area deletes the previous list
    m_paginas->setCurrentWidget(m_area);
}

QCoro::Task<void> NotasCreditoListScreen::recargar() {
    // The pull waits for the reloaded first page; a failure shows as the page's error text.
    return esperarRecarga(m_ref.refresh(notasCreditoListProvider));
}
