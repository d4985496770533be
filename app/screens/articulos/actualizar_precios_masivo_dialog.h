#pragma once
// "Actualizar precios masivo": which price, of which brand and category (none: the whole catalogue), by a whole
// percent or a fixed amount of whole pesos.
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class CampoDesplegable;

struct PreciosMasivos {
    QString campo;                 // "precio_venta" or "precio_costo"
    std::optional<QString> marca;  // trimmed; none when blank
    std::optional<QString> rubro;
    QString tipo;      // "porcentaje" or "monto"
    qint64 valor = 0;  // a whole percent, or cents for "monto"; never 0

    bool operator==(const PreciosMasivos&) const = default;
};
Q_DECLARE_METATYPE(PreciosMasivos)

class ActualizarPreciosMasivoDialog : public FormularioDialog {
    Q_OBJECT
public:
    explicit ActualizarPreciosMasivoDialog(QWidget* parent = nullptr);

    // Shown over the window of `desde`, the value field focused; none when cancelled or dismissed.
    static QCoro::Task<std::optional<PreciosMasivos>> mostrar(QWidget* desde);

    AppTextField* campoMarca() const { return m_marca; }
    AppTextField* campoRubro() const { return m_rubro; }
    CampoDesplegable* selectorCampo() const { return m_campo; }
    CampoDesplegable* selectorTipo() const { return m_tipo; }
    AppTextField* campoValor() const { return m_valor; }

    // "Aplicar": a signed whole value other than 0 closes the dialog with the record; anything else keeps it
    // open without a word.
    void confirmar();

private:
    AppTextField* m_marca;
    AppTextField* m_rubro;
    CampoDesplegable* m_campo;
    CampoDesplegable* m_tipo;
    AppTextField* m_valor;
};
