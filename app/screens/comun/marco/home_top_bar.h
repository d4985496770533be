#pragma once
// The dark top bar of the home page and of every section page: the maker's brand, the business, the clock
// of Argentina, the synchronisation state, the notifications bell, the signed-in user and the sign-out
// button. One row when the window is more than 900 wide, three rows otherwise; the same widgets are laid
// out again when the window crosses that width, so each bar keeps one clock and one indicator.
#include "models/user_model.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class CompanyTitle;
class LiveClock;
class NotificacionesBoton;
class QToolButton;
class SyncStatusIndicator;
class TextoRecortado;
class UserAvatar;

class HomeTopBar : public QWidget {
    Q_OBJECT
public:
    explicit HomeTopBar(std::function<void()> alCerrarSesion, QWidget* parent = nullptr);

    // The signed-in user (none while signed out); the owner of the bar passes every change.
    void setUsuario(const std::optional<UserModel>& usuario);
    // What lies right under the bar, painted beneath its shadow (the section frame's teal band); none: the page.
    void setFondoBajoLaSombra(std::optional<QColor> fondo);

    // The layout in force: one row (wide) or three.
    bool esAnchoActual() const { return m_ancho; }

    CompanyTitle* marca() const { return m_marca; }
    QWidget* bloqueNegocio() const { return m_negocio; }
    UserAvatar* logoNegocio() const { return m_logoNegocio; }
    QWidget* iconoApp() const { return m_iconoApp; }
    TextoRecortado* nombreNegocio() const { return m_nombreNegocio; }
    LiveClock* reloj() const { return m_reloj; }
    SyncStatusIndicator* indicador() const { return m_sync; }
    NotificacionesBoton* notificaciones() const { return m_notificaciones; }
    UserAvatar* avatar() const { return m_avatar; }
    TextoRecortado* nombre() const { return m_nombre; }
    TextoRecortado* rol() const { return m_rol; }
    QToolButton* botonCerrarSesion() const { return m_salir; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void seguirAncho();
    void armar(bool ancho);
    void armarAncho();
    void armarAngosto();

    std::function<void()> m_alCerrarSesion;
    bool m_ancho = false;
    bool m_armada = false;

    CompanyTitle* m_marca = nullptr;
    QWidget* m_negocio;
    UserAvatar* m_logoNegocio;
    QWidget* m_iconoApp;
    TextoRecortado* m_nombreNegocio;
    LiveClock* m_reloj;
    SyncStatusIndicator* m_sync;
    NotificacionesBoton* m_notificaciones;
    QWidget* m_separador;
    UserAvatar* m_avatar;
    TextoRecortado* m_nombre;
    TextoRecortado* m_rol;
    QToolButton* m_salir;
    std::optional<QColor> m_fondoBajoLaSombra;
};
