#pragma once
// The one way back to the sign-in page when the session ends.
//
// Pages that apply the signed-out rule (the home page, the list and detail pages of sales, credit notes,
// articles, customers, suppliers, purchases, delivery notes and quotes) register here instead of each
// listening to the session: when a change of the session value leaves no user and is not loading, every
// navigator that still holds a registered page is reset to [LoginScreen] once, however many of its pages
// apply the rule. A single reset also means a single sign-in page, so the Google callbacks it installs
// are never cleared by a twin closing after it.
//
//   HomeScreen::HomeScreen() { aplicarReglaDeSesionCerrada(this); ... }
//   lanzar(cerrarSesion(this), ...);   // the top bar's "Cerrar sesión"
#include "core/state/state.h"
#include "sesion/auth_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AppNavigator;

class SesionNavegacion {
public:
    // Listens to the session of `ref`'s container for as long as the provider lives.
    static std::shared_ptr<SesionNavegacion> crear(Ref& ref);

    // `pagina` applies the signed-out rule from now until it is destroyed. It only counts while it is a
    // page of a navigator; registering twice changes nothing.
    void registrar(QWidget* pagina);
    bool registrada(const QWidget* pagina) const;

    // Leaves `navegador` showing the sign-in page: the stack becomes [LoginScreen], unless its bottom page
    // already is one. Answers whether it reset the stack.
    bool mostrarIngreso(AppNavigator* navegador);

    // Resets done so far (each one a new sign-in page).
    int reinicios() const { return m_reinicios; }

private:
    void alCambiarSesion(const Sesion& nueva);

    QList<QPointer<QWidget>> m_paginas;
    int m_reinicios = 0;
};

inline const auto sesionNavegacionProvider = Provider<SesionNavegacion>([](Ref& ref) {
                                                 return SesionNavegacion::crear(ref);
                                             }).named(QStringLiteral("sesionNavegacion"));

// The signed-out rule for `pagina`, in the current container.
void aplicarReglaDeSesionCerrada(QWidget* pagina);

// Signs out (AuthController::logout) and then leaves the window of `desde` at the sign-in page, also when
// no page of it applies the signed-out rule. A failure of the sign-out reaches the caller; nothing moves.
QCoro::Task<void> cerrarSesion(QWidget* desde);
