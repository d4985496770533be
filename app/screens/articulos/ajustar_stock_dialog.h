#pragma once
// A manual stock adjustment: an entry or an exit, a whole quantity above 0 and the reason, which is required.
// A refused input keeps the dialog open without a word.
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class QPushButton;
class QWidget;

struct AjusteDeStock {
    qint64 cantidad = 0;  // negative for an exit
    QString nota;         // trimmed, never empty

    bool operator==(const AjusteDeStock&) const = default;
};
Q_DECLARE_METATYPE(AjusteDeStock)

class AjustarStockDialog : public FormularioDialog {
    Q_OBJECT
public:
    explicit AjustarStockDialog(QWidget* parent = nullptr);

    // Shown over the window of `desde`; none when cancelled or dismissed.
    static QCoro::Task<std::optional<AjusteDeStock>> mostrar(QWidget* desde);

    // A whole number above 0, blanks around it ignored; none otherwise.
    static std::optional<qint64> leerCantidad(const QString& texto);

    QPushButton* botonEntrada() const { return m_entrada; }
    QPushButton* botonSalida() const { return m_salida; }
    AppTextField* campoCantidad() const { return m_cantidad; }
    AppTextField* campoMotivo() const { return m_motivo; }
    QPushButton* botonConfirmar() const { return m_confirmar; }
    bool esEntrada() const;

    // "Confirmar": closes with the signed quantity and the trimmed reason, or stays open.
    void confirmar();

private:
    QPushButton* m_entrada;
    QPushButton* m_salida;
    AppTextField* m_cantidad;
    AppTextField* m_motivo;
    QPushButton* m_confirmar;
};
