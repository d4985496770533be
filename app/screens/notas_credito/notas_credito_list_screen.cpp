#include "screens/notas_credito/notas_credito_list_screen.h"

NotasCreditoListScreen::NotasCreditoListScreen(QWidget* parent)
    : PaginaPendiente({QStringLiteral("NotasCreditoListScreen"), QStringLiteral("Notas de crédito"), AppSection::notasCredito, true}, parent) {}
