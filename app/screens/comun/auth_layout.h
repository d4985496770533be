#pragma once
// The dark frame of the pages before the home page (splash aside): sign-in, password reset, business
// choice and business registration. On desktop windows (esEscritorio) a gradient brand panel (5 parts of
// the width) beside the form column (4 parts); otherwise the form column alone, with the product's brand
// above the content (only with show brand) and the maker's below it. The form column is centred, at most
// 400 wide, and scrolls when too tall. With a back bar, a transparent back arrow floats at the top left
// over the content.
#include <QWidget>

#include <functional>

class CompanyTitle;
class NegocioBrand;
class QScrollArea;
class QToolButton;

class AuthLayout : public QWidget {
    Q_OBJECT
public:
    // Takes `content` over; it is never rebuilt when the layout switches between wide and narrow.
    AuthLayout(QWidget* content, bool showBackBar, bool showBrand, QWidget* parent = nullptr);
    // The same, made the whole of `pagina` (a sign-in, reset, choice or registration page).
    static AuthLayout* ocuparPagina(QWidget* pagina, QWidget* content, bool showBackBar, bool showBrand);

    QWidget* content() const { return m_contenido; }
    bool showBackBar() const { return m_atras != nullptr; }
    bool showBrand() const { return m_conMarca; }
    // The wide layout is in force (brand panel beside the form column).
    bool escritorio() const { return m_escritorio; }

    QToolButton* botonAtras() const { return m_atras; }
    QWidget* panelDeMarca() const { return m_panel; }
    QScrollArea* columna() const { return m_columna; }

    // What the back arrow does. By default the page that holds this layout leaves its navigator.
    void setOnBack(std::function<void()> onBack) { m_alVolver = std::move(onBack); }
    // The default action: removes the navigator page that holds `w`; tells whether one left.
    static bool cerrarPaginaDe(QWidget* w);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QWidget* construirLienzo();
    void construirAtras();
    void actualizarDisposicion();
    void ubicarAtras();

    QWidget* m_contenido;
    bool m_conMarca;
    bool m_escritorio = false;
    bool m_dispuesto = false;
    QWidget* m_panel = nullptr;
    QScrollArea* m_columna = nullptr;
    QWidget* m_lienzo = nullptr;  // the scrolling area's content (construirLienzo)
    NegocioBrand* m_marcaAngosta = nullptr;
    CompanyTitle* m_firmaAngosta = nullptr;
    QToolButton* m_atras = nullptr;
    std::function<void()> m_alVolver;
};
