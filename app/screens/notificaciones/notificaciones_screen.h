#pragma once
// The notices of the business as cards, coloured by level; a card opens the page where its matter is
// dealt with. Last, always, the way to the low-stock report. Pulling down reloads the notices.
#include "core/theme/app_theme.h"
#include "core/navigation/screen.h"
#include "core/state/state.h"
#include "models/notificacion_model.h"
#include "screens/notificaciones/marco_de_avisos.h"

#include <QColor>
#include <QList>

class AreaRefrescable;
class BarraDePagina;
class QPushButton;
class AsyncPane;
class QVBoxLayout;

// One notice: tinted with its level's colour, a round icon of its kind, title, detail and a chevron.
class TarjetaDeNotificacion : public avisos::Tocable {
    Q_OBJECT
public:
    TarjetaDeNotificacion(const NotificacionModel& notificacion, QWidget* parent = nullptr);

    const NotificacionModel& notificacion() const { return m_notificacion; }
    // The error colour for an alert, the warning colour for any other level.
    static AppTheme::Color colorDe(const NotificacionModel& n);
    // The Material name of the kind's icon (a bell for a kind without a page).
    static QString iconoDe(const NotificacionModel& n);
    QColor color() const { return AppTheme::color(this, colorDe(m_notificacion)); }
    QString icono() const { return iconoDe(m_notificacion); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    NotificacionModel m_notificacion;
};

class NotificacionesScreen : public Screen {
    Q_OBJECT
public:
    explicit NotificacionesScreen(QWidget* parent = nullptr);

    // Pushes the page of the notice's kind; a kind without a page does nothing.
    void abrir(const NotificacionModel& notificacion);

    QList<TarjetaDeNotificacion*> tarjetas() const;
    QPushButton* botonInforme() const { return m_botonInforme; }
    AreaRefrescable* area() const { return m_marco.area; }
    BarraDePagina* barra() const { return m_marco.barra; }
    // Whether the spinner of the first load is showing.
    bool cargando() const;

private:
    void mostrarLista(const NotificacionesModel& avisos);

    WidgetRef m_ref{this};
    AsyncPane* m_pane;
    QVBoxLayout* m_columna;
    QWidget* m_lista = nullptr;
    QPushButton* m_botonInforme;
    avisos::Marco m_marco;
};
