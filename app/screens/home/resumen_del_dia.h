#pragma once
// The top of the home page: the greeting with the date (taken again from the application's clock at every
// turn of the minute), today's sales, the new-sale button and the cards of the cash register, the vaccines
// due and the notices. Each block exists only for a user with its permission and watches its provider only
// while it exists, so a user without "consultar_ventas" never asks for the statistics and one without
// "ver_historia_clinica" never for the doses (the backend would refuse them). Built by the home page, told
// whether the page is wide.
#include "core/platform/timers.h"
#include "core/state/widget_ref.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

class ResumenDelDia : public QWidget {
    Q_OBJECT
public:
    explicit ResumenDelDia(bool ancho, QWidget* parent = nullptr);
    bool ancho() const { return m_ancho; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Permisos {
        bool consultarVentas = false;
        bool ingresarVentas = false;
        bool verHistoriaClinica = false;
        friend bool operator==(const Permisos&, const Permisos&) = default;
    };

    void mostrarEncabezado();
    void esperarElProximoMinuto();
    void construirBloques(const Permisos& permisos);

    bool m_ancho;
    WidgetRef m_ref{this};
    QVBoxLayout* m_columna;
    QLabel* m_saludo;
    QLabel* m_fecha;
    TimerHandle m_minuto;  // the next turn of the minute, when the greeting and the date are taken again
    QWidget* m_bloques = nullptr;
    std::optional<Permisos> m_permisos;
    QString m_nombre;  // the part of the user's name before its first blank
};
