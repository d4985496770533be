#pragma once
// The credit note of one sale: for each line how many units come back (never more than what earlier credit
// notes of the sale left available) and the reason. The backend prices and stores the note; on success the
// sale and its credit notes reload and the form closes. Online only, like every credit-note request. A failure
// that leaves unknown whether the note was made reloads the same and says "No sabemos si la nota de crédito
// quedó registrada: revisá la venta antes de intentar de nuevo."; the same note sent again from this form is the
// same action (core/network/id_de_accion.h), which a backend that took the first does not repeat.
#include "core/navigation/screen.h"
#include "core/network/id_de_accion.h"
#include "core/state/state.h"
#include "models/nota_credito_model.h"
#include "models/venta_model.h"

#include <QHash>
#include <QList>
#include <QString>

class AppTextField;
class BarraDePagina;
class PrimaryButton;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

class NotaCreditoFormScreen : public Screen {
    Q_OBJECT
public:
    explicit NotaCreditoFormScreen(VentaModel venta, QWidget* parent = nullptr);

    const VentaModel& venta() const { return m_venta; }
    BarraDePagina* barra() const { return m_barra; }
    AppTextField* campoMotivo() const { return m_motivo; }
    PrimaryButton* botonGenerar() const { return m_generar; }

    // The row of a sale line (object name "lineaDevolucion"; children "titulo", "subtitulo", "menos", "cantidad",
    // "mas"), in the sale's order; nullptr for an unknown line.
    QWidget* fila(const QString& ventaItemId) const;
    qint64 cantidadADevolver(const QString& ventaItemId) const;
    qint64 disponibles(const QString& ventaItemId) const;

    // The button: checks the choice, then the reason, then sends.
    void guardar();

private:
    struct Linea {
        QString ventaItemId;
        qint64 vendidos = 0;
        qint64 aDevolver = 0;
        QWidget* fila = nullptr;
        QLabel* subtitulo = nullptr;
        QLabel* cantidad = nullptr;
        QToolButton* menos = nullptr;
        QToolButton* mas = nullptr;
    };

    QScrollArea* construirLista(QWidget* padre);
    Linea construirLinea(const VentaItemModel& item, int i, QWidget* lista);
    void alCargarNotas(const AsyncValue<QList<NotaCreditoModel>>& notas);
    void cambiar(int indice, qint64 delta);
    void renderLinea(Linea& linea);
    qint64 disponiblesDe(const Linea& linea) const;
    const Linea* linea(const QString& ventaItemId) const;

    WidgetRef m_ref{this};
    IdDeAccion m_accion;  // of the credit note being made
    VentaModel m_venta;
    // The chosen quantities, one per line in the sale's order.
    QList<Linea> m_cantidadesADevolver;
    // Units of each sale line that earlier credit notes returned.
    QHash<QString, qint64> m_devueltos;

    BarraDePagina* m_barra;
    AppTextField* m_motivo;
    PrimaryButton* m_generar;
};
