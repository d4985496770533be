#pragma once
// The section "Notas de crédito": the first page of the business's credit notes, newest as the backend
// orders them, one NotaCreditoListItem each; the list reloads with a pull (or F5). Signed out, the page
// gives way to the sign-in page.
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/nota_credito_model.h"

#include <QList>

class AppScaffold;
class AreaRefrescable;
class AsyncPane;
class QStackedWidget;

class NotasCreditoListScreen : public Screen {
    Q_OBJECT
public:
    explicit NotasCreditoListScreen(QWidget* parent = nullptr);

    AppScaffold* marco() const { return m_marco; }
    AsyncPane* panel() const { return m_panel; }
    AreaRefrescable* area() const { return m_area; }
    // Whether the empty text shows in place of the list.
    bool vacia() const;

private:
    void render(const QList<NotaCreditoModel>& notas);
    QCoro::Task<void> recargar();

    WidgetRef m_ref{this};
    AppScaffold* m_marco;
    AsyncPane* m_panel;
    QStackedWidget* m_paginas;
    AreaRefrescable* m_area;
    QWidget* m_vacia;
};
