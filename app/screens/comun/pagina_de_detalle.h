#pragma once
// The one way a detail page is built (a record, a document, a clinic page): the page bar with its title and
// actions, then the panel (AsyncPane: spinner, the page's failed text, the data) around the page's view, most
// often a scrolling column centred at a width of its own. Its blocks are filled as their data comes and are
// replaced whole; a block that fails shows an EstadoVacio. A page it opens reloads it when it closes
// (abrirYRecargar of abrir_pagina.h).
//
//   Detalle(QString id) : PaginaDeDetalle(QStringLiteral("Detalle de compra")) {
//       m_anular = agregarAccion(QStringLiteral("cancel"), QStringLiteral("Anular compra"), "accionAnular");
//       ponerColumna(lienzo(kAncho, QMargins(...), m_columna));
//       panel()->watch(m_ref, detalleProvider(id), [this](const Modelo& m) { render(m); });
//   }
//
// The page keeps no data of its own: it shows what the providers of its area hold.
#include "core/navigation/screen.h"
#include "core/navigation/tras_escribir.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"

#include <QMargins>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

class AsyncPane;
class BarraDePagina;
class QLabel;
class QFont;
class QToolButton;
class QVBoxLayout;

class PaginaDeDetalle : public Screen {
    Q_OBJECT
public:
    // The width of the column of a record or a document, and of a clinic page.
    static constexpr int kAnchoDeColumna = 860;
    static constexpr int kAnchoDeColumnaClinica = 820;
    // The height of a document's buttons at the foot of its column ("Convertir en venta", "Anular").
    static constexpr int kAltoDeBotonAlPie = 48;

    BarraDePagina* barra() const { return m_barra; }
    AsyncPane* panel() const { return m_panel; }

    // A column at most `anchoMaximo` wide, centred in the returned canvas (to hand to ponerColumna) with
    // `margenes` around it, in a widget named `nombre`; `columna` is its empty layout.
    static QWidget* lienzo(int anchoMaximo, const QMargins& margenes, QVBoxLayout*& columna,
                           const char* nombre = "contenido");
    // The same for a flowing column (ColumnaCentrada: its height follows its width), `margenes` inside it.
    static QWidget* lienzoFluido(int anchoMaximo, const QMargins& margenes, QVBoxLayout*& columna,
                                 const char* nombre = "contenido");
    // An empty block: a column with no margins and no spacing (named `nombre`, its layout in `col`).
    static QWidget* bloqueVacio();
    static QWidget* bloqueVacio(const char* nombre, QVBoxLayout*& col);
    // Puts `nuevo` where `actual` is in `columna` (at its top when there is none yet), with its name when it has
    // none, and deletes the old block.
    static void reemplazar(QVBoxLayout* columna, QWidget*& actual, QWidget* nuevo);
    // A block that loads: a spinner named `nombre`, centred.
    static QWidget* bloqueCargando(const char* nombre);
    // A block that could not load: the error's EstadoVacio with `texto`, named `nombre`.
    static QWidget* bloqueConError(const QString& texto, const char* nombre);
    // A text that wraps at the column's width and can be selected, named `nombre`.
    static QLabel* textoSeleccionable(const QString& texto, const QFont& fuente, AppTheme::Rol rol, const char* nombre);
    // The same for a text that shares its row (a name beside a chip): it asks for its width on one line, and wraps
    // only where the row is narrower.
    static QLabel* textoSeleccionableEnFila(const QString& texto, const QFont& fuente, AppTheme::Rol rol,
                                            const char* nombre);
    // A divider between two blocks: a line in the middle of a fixed height.
    static QWidget* divisorDeBloques();

protected:
    struct Opciones {
        // Signed out, the page gives way to the sign-in page (the clinic's pages leave that to their frame).
        bool reglaDeSesion = true;
        // The page scrolls only up and down (a flowing column).
        bool soloVertical = false;
    };

    explicit PaginaDeDetalle(const QString& titulo, QWidget* parent = nullptr)
        : PaginaDeDetalle(titulo, Opciones{}, parent) {}
    PaginaDeDetalle(const QString& titulo, Opciones opciones, QWidget* parent = nullptr);

    // An action at the right end of the bar: the icon and its tooltip, hidden until the page shows it.
    QToolButton* agregarAccion(const QString& icono, const QString& texto, const char* nombre);
    // Voiding with a reason: the reason's dialog titled `titulo`, then `enviar` with the reason (nothing when the
    // dialog is cancelled or left empty).
    void pedirMotivoDeAnulacion(const QString& titulo, std::function<void(const QString&)> enviar);
    // Sends the void of record `id` with `motivo` through `repo` (copied into the request, which runs to its end
    // even if the page closes meanwhile), then `recargar`; the page stays busy until the answer. `aviso` is the
    // snack once voided (none when empty: the page reloads and shows the record voided with its reason).
    template <typename Repositorio>
    void enviarAnulacionPor(Repositorio repo, QString id, QString motivo,
                            std::function<void(ProviderContainer&)> recargar, QString aviso = {}) {
        auto pedido = [](Repositorio repo, QString id, QString motivo) -> decltype(repo.anular(id, motivo)) {
            co_return co_await repo.anular(std::move(id), std::move(motivo));
        };
        alTerminar(
            trasEscribir(pedido(std::move(repo), std::move(id), std::move(motivo)), m_ref.container(),
                         std::move(recargar)),
            [this, aviso = std::move(aviso), ocupacion = marcarOcupado()](const auto&) {
                if (!aviso.isEmpty()) mostrarSnack(aviso);
            },
            [this](const std::exception_ptr& fallo) {
                mostrarSnack(QStringLiteral("No se pudo anular: ") + mensajeDeFalloDeSolicitud(fallo));
            });
    }
    // `lienzo` in a scroll area inside the panel, under the bar.
    void ponerColumna(QWidget* lienzo);
    // `vista` inside the panel, under the bar (a page that scrolls on its own, a set of tabs).
    void ponerVista(QWidget* vista);

    WidgetRef m_ref{this};

private:
    Opciones m_opciones;
    BarraDePagina* m_barra;
    AsyncPane* m_panel = nullptr;
};
