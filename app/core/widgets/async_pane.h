#pragma once
// The loading, failed-load and data pages of every list and detail page, over one asynchronous provider
// (a future, stream or async notifier provider: its value is an AsyncValue<T>):
//   loading  nothing shown yet: a centred spinner;
//   error    "Error: " and the error's text, or the page's own text where the documents word one, shown as
//            every page's empty state (core/widgets/estado_vacio.h);
//   data     the data page, built once by the screen; `render` draws every new value into it.
// Loading again keeps what is shown (the data, or the error) until the new outcome arrives: a refresh, a
// retry and a changed dependency never bring the spinner back over a value. A page whose dependency is a
// choice shown beside the data (a month, a grouping) sets setCargaAlCambiar(true): rows of the previous
// choice would read as the new one's, so a changed dependency shows the spinner.
//
// The third shared list state is the one-pixel divider between rows: divisorDeFilas() below.
//
//   m_panel = new AsyncPane(datos);          // datos: the data page, built once by the screen
//   m_panel->setTextoDeError(QStringLiteral("No pudimos cargar el informe."));   // only if worded
//   m_panel->watch(m_ref, faltantesProvider, [this](const FaltantesModel& informe) { mostrar(informe); });
//
// The subscription belongs to the pane (in the container of `ref`): it ends when the pane is destroyed,
// so `render` may use the screen that holds the pane. Watching again replaces the subscription.
#include "core/state/state.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

class QFrame;
class QLabel;
class QStackedWidget;
class Spinner;

class AsyncPane : public QWidget {
    Q_OBJECT
public:
    enum class Pagina { cargando, error, datos };

    // Takes `datos` over as the data page.
    explicit AsyncPane(QWidget* datos, QWidget* parent = nullptr);

    // The failed-load text in place of "Error: " and the error's text; empty goes back to that default.
    void setTextoDeError(const QString& texto);
    // Whether a changed dependency shows the spinner (default false: the value stays until the new one).
    void setCargaAlCambiar(bool cargar) { m_cuando.skipLoadingOnReload = !cargar; }
    // Whether a failure after a value keeps the value on the data page (default false: the failure shows).
    void setDatosAnteElError(bool conservar) { m_cuando.skipError = conservar; }

    template <ProviderLike P, typename F>
    void watch(WidgetRef& ref, const P& provider, F&& render);

    Pagina pagina() const;
    QWidget* datos() const { return m_datos; }
    Spinner* spinner() const { return m_spinner; }
    // The text of the failed-load page.
    QString textoDeError() const;

    // "Error: " followed by the error's text (mensajeDeExcepcion).
    static QString textoDeErrorPredeterminado(const std::exception_ptr& error);

private:
    // Spinner only for a first load: with a value or an error already shown, loading keeps showing it.
    WhenOptions m_cuando{.skipLoadingOnRefresh = true, .skipLoadingOnReload = true, .skipError = false};

    void mostrarCarga();
    void mostrarError(const std::exception_ptr& error);
    void mostrarDatos();

    QStackedWidget* m_paginas;
    QWidget* m_carga;
    Spinner* m_spinner;
    QLabel* m_error;
    QWidget* m_datos;
    QString m_textoPropio;
    std::exception_ptr m_ultimoError;
    std::optional<WidgetRef> m_ref;
};

template <ProviderLike P, typename F>
void AsyncPane::watch(WidgetRef& ref, const P& provider, F&& render) {
    using V = typename P::Kind::Value;
    static_assert(
        requires { typename V::ValueType; }, "AsyncPane watches a provider whose value is an AsyncValue");
    using T = typename V::ValueType;
    m_ref.emplace(this, ref.container());
    m_ref->watch(provider, [this, render = std::forward<F>(render)](const V& v) mutable {
        v.when(
            [&](const T& valor) {
                // Loading again with the value already on the data page: nothing new to draw yet.
                if (v.isLoading() && pagina() == Pagina::datos) return;
                mostrarDatos();
                render(valor);  // last: it may close the screen
            },
            [&](const std::exception_ptr& error) { mostrarError(error); }, [&] { mostrarCarga(); }, m_cuando);
    });
}

// The divider one pixel high between two rows of a list (theme colour of the borders).
QFrame* divisorDeFilas(QWidget* parent);
