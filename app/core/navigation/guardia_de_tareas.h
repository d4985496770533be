#pragma once
// The guard of a widget's asynchronous work: its busy flag and the one way a result comes back to it, run
// only while the widget is shown (widgetAbierto, core/navigation/widget_abierto.h). Every page holds one
// (Screen), so does every control with work of its own (WidgetConTareas); a page with several independent
// jobs (a card each) holds one per job.
//
//   // One guard per card (PerfilScreen): each card's button shows its own busy flag.
//   [[nodiscard]] Ocupacion ocupar(Trabajo t) { return guardia(t)->marcarOcupado(); }
//   alTerminar(pedido(m_ref.read(tenantRepositoryProvider), sesionViva(m_ref), nombre),
//              [this, o = ocupar(Trabajo::nombreComercio)] { mostrarSnack(QStringLiteral("Comercio actualizado")); },
//              [this](const std::exception_ptr& e) { ... });
//
// The task itself must not refer to the widget or its members: it runs to its end even after the widget is
// gone (a write is never cut short by a closed page).
#include "core/navigation/widget_abierto.h"

#include <QObject>
#include <QPointer>

#include <utility>

class GuardiaDeTareas : public QObject {
    Q_OBJECT
public:
    // A child of `duenio`: the guard of its work, destroyed with it.
    explicit GuardiaDeTareas(QWidget* duenio);

    QWidget* duenio() const { return m_duenio; }

    bool ocupado() const { return m_ocupado; }
    void setOcupado(bool ocupado);

    // Busy until the value goes out of scope (also through an exception); harmless once the guard is gone.
    class Ocupacion {
    public:
        explicit Ocupacion(GuardiaDeTareas* g) : m_guardia(g) {
            if (g) g->setOcupado(true);
        }
        Ocupacion(Ocupacion&& o) noexcept : m_guardia(std::exchange(o.m_guardia, nullptr)) {}
        Ocupacion(const Ocupacion&) = delete;
        Ocupacion& operator=(const Ocupacion&) = delete;
        Ocupacion& operator=(Ocupacion&&) = delete;
        ~Ocupacion() {
            if (m_guardia) m_guardia->setOcupado(false);
        }

    private:
        QPointer<GuardiaDeTareas> m_guardia;
    };
    [[nodiscard]] Ocupacion marcarOcupado() { return Ocupacion(this); }

    // Runs `tarea` detached through lanzar() (core/async): a failure is logged under the owner's class name.
    // For work whose outcome comes back through providers; a result for the widget uses alTerminar.
    void lanzar(QCoro::Task<void>&& tarea) const;

    // alTerminarEn (widget_abierto.h) for the owner.
    template <typename T, typename V>
    void alTerminar(QCoro::Task<T>&& tarea, V&& alValor) {
        alTerminarEn(m_duenio, std::move(tarea), std::forward<V>(alValor));
    }
    template <typename T, typename V, typename E>
    void alTerminar(QCoro::Task<T>&& tarea, V&& alValor, E&& alFallar) {
        alTerminarEn(m_duenio, std::move(tarea), std::forward<V>(alValor), std::forward<E>(alFallar));
    }

    // `f` wrapped so that it runs only while the owner is shown (mientrasAbiertoEn).
    template <typename F>
    auto mientrasAbierta(F&& f) {
        return mientrasAbiertoEn(m_duenio, std::forward<F>(f));
    }

signals:
    void ocupadoChanged(bool ocupado);

private:
    QWidget* m_duenio;
    bool m_ocupado = false;
};
