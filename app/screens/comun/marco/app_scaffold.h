#pragma once
// The frame of every section page and main form: the top bar of the home page, a teal title band with a
// back button, the title and the page's actions, the body centred at most 1400 wide, and on wide windows
// (more than 900) the side menu marking the page's section.
//
//   CajaScreen::CajaScreen() {
//       auto* marco = new AppScaffold(this, QStringLiteral("Caja"), AppSection::caja);
//       marco->agregarAccion(botonDispositivos);
//       marco->setCuerpo(cuerpo);
//   }
//
// "Volver" closes the page; when it is the only page of its navigator the home page takes its place, so
// the navigator never empties.
#include "core/state/state.h"
#include "screens/secciones.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppSidebar;
class BotonFlotante;
class ColumnaCentrada;
class HomeTopBar;
class QLabel;
class QToolButton;
class QHBoxLayout;

class AppScaffold : public QWidget {
    Q_OBJECT
public:
    // Frames `pagina`: the scaffold becomes its only child and fills it.
    AppScaffold(QWidget* pagina, const QString& titulo, std::optional<AppSection> seccion = std::nullopt);

    // The page content (ownership taken; a previous body is deleted).
    void setCuerpo(QWidget* cuerpo);
    QWidget* cuerpo() const { return m_cuerpo; }
    // A control at the right of the title band (ownership taken); a QToolButton there takes the role
    // AppTheme::Rol::accionDeBanda, like the back button.
    void agregarAccion(QWidget* accion);
    // A button floating over the bottom right corner of the page (ownership taken).
    void setBotonFlotante(BotonFlotante* boton);
    BotonFlotante* botonFlotante() const { return m_botonFlotante; }
    // Only the point of sale sets it: on a narrow window the top bar hides while the on-screen keyboard is up.
    void setOcultarBarraAlEscribir(bool ocultar);
    bool ocultarBarraAlEscribir() const { return m_ocultarBarraAlEscribir; }

    QString titulo() const;
    void setTitulo(const QString& titulo);
    std::optional<AppSection> seccion() const { return m_seccion; }

    // What the frame shows now.
    bool esAncho() const { return m_ancho; }
    bool barraVisible() const;
    HomeTopBar* barraSuperior() const { return m_barra; }
    AppSidebar* menuLateral() const { return m_menu; }
    QToolButton* botonVolver() const { return m_volver; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* construirBanda(QWidget* columna, const QString& titulo);
    void disponer();
    void volver();

    WidgetRef m_ref{this};
    QWidget* m_pagina;
    std::optional<AppSection> m_seccion;
    bool m_ocultarBarraAlEscribir = false;
    bool m_ancho = false;
    HomeTopBar* m_barra = nullptr;
    AppSidebar* m_menu = nullptr;
    ColumnaCentrada* m_centro = nullptr;
    QHBoxLayout* m_acciones = nullptr;
    QLabel* m_titulo = nullptr;
    QToolButton* m_volver = nullptr;
    QWidget* m_cuerpo = nullptr;
    BotonFlotante* m_botonFlotante = nullptr;
};
