#pragma once
// Base of a widget with asynchronous work of its own: a page (Screen), or a control inside one (a date field
// with its picker, a tab that saves, a section that asks the tax agency). It holds the widget's guard
// (GuardiaDeTareas: the busy flag, alTerminar, mientrasAbierta) and reaches the snack bar and the dialogs.
// A control's results land while the page or dialog card that holds it is shown (widgetAbierto).
//
//   // Busy until the upload ends (Estudios): its button shows the flag through ocupadoChanged.
//   alTerminar(trasEscribir(todos(repo, m_mascotaId, m_consultaId, texto, std::move(archivos)), m_ref.container(),
//                           recarga()),
//              [this, subiendo = marcarOcupado()] { mostrarSnack(QStringLiteral("Guardado.")); },
//              [this](const std::exception_ptr& fallo) { ... });
#include "core/navigation/guardia_de_tareas.h"

#include <QString>
#include <QWidget>

#include <utility>

class DialogHost;

class WidgetConTareas : public QWidget {
    Q_OBJECT
public:
    explicit WidgetConTareas(QWidget* parent = nullptr);

    GuardiaDeTareas* guardia() const { return m_guardia; }
    DialogHost* dialogos() const;
    void mostrarSnack(const QString& texto, int duracionMs = -1) const;

    using Ocupacion = GuardiaDeTareas::Ocupacion;
    bool ocupado() const { return m_guardia->ocupado(); }
    void setOcupado(bool ocupado) { m_guardia->setOcupado(ocupado); }
    [[nodiscard]] Ocupacion marcarOcupado() { return m_guardia->marcarOcupado(); }

    void lanzar(QCoro::Task<void>&& tarea) const { m_guardia->lanzar(std::move(tarea)); }
    template <typename T, typename... F>
    void alTerminar(QCoro::Task<T>&& tarea, F&&... continuaciones) {
        m_guardia->alTerminar(std::move(tarea), std::forward<F>(continuaciones)...);
    }
    template <typename F>
    auto mientrasAbierta(F&& f) {
        return m_guardia->mientrasAbierta(std::forward<F>(f));
    }

signals:
    void ocupadoChanged(bool ocupado);

private:
    GuardiaDeTareas* m_guardia;
};
