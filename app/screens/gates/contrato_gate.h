#pragma once
// Wraps the page navigator: keeps the signed-in user fresh (every 30 minutes and on resume) and, while
// the business owner has a contract-of-use version to accept, covers the whole window (pages and
// dialogs) with the acceptance screen. Employees never see it.
#include "core/navigation/screen.h"
#include "core/platform/timers.h"
#include "core/state/widget_ref.h"
#include "models/user_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class CubiertaOscura;
class ContratoCheckbox;
class PrimaryButton;
class QPushButton;

// The acceptance screen of one pending version; made afresh each time it comes up.
class ContratoScreen : public Screen {
    Q_OBJECT
public:
    explicit ContratoScreen(QString version, QWidget* parent = nullptr);

    const QString& version() const { return m_version; }
    void setVersion(QString version) { m_version = std::move(version); }

    ContratoCheckbox* casilla() const { return m_casilla; }
    PrimaryButton* botonAceptar() const { return m_aceptar; }
    QPushButton* botonCerrarSesion() const { return m_cerrarSesion; }

    // The snack bar text of a failed acceptance: the answer's "message" when it has one.
    static QString mensajeDeFallo(const std::exception_ptr& fallo);

private:
    void aceptar();
    void render();

    WidgetRef m_ref{this};
    QString m_version;
    bool m_aceptado = false;
    bool m_mostrarError = false;
    ContratoCheckbox* m_casilla;
    PrimaryButton* m_aceptar;
    QPushButton* m_cerrarSesion;
};

class ContratoGate : public QWidget {
    Q_OBJECT
public:
    explicit ContratoGate(QWidget* contenido, QWidget* parent = nullptr);
    ~ContratoGate() override;

    QWidget* contenido() const { return m_contenido; }
    // The screen covering the window, or nullptr.
    ContratoScreen* pantalla() const { return m_pantalla; }
    int ticks() const { return m_ticks; }

protected:
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void render(const std::optional<UserModel>& usuario);
    void refrescar();
    void asegurarCubierta();

    WidgetRef m_ref{this};
    QWidget* m_contenido;
    TimerHandle m_ticker;
    int m_ticks = 0;
    std::optional<QString> m_pendiente;
    QPointer<CubiertaOscura> m_cubierta;
    QPointer<ContratoScreen> m_pantalla;
};
