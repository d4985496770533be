#pragma once
// Opening the register: the opening amount and the name of this counter. The name is remembered on this
// device (CajaRepository::nombreDelMostrador), so every opening starts with the last name given; the register
// screen sends only the amount, and the repository reads the name again.
#include "repositories/caja_repository.h"
#include "screens/comun/formulario_dialog.h"

#include <QCoro/QCoroTask>
#include <QMetaType>
#include <QString>

#include <optional>

class AppTextField;
class GuardiaDeTareas;
class QPushButton;

struct AperturaDeCaja {
    qint64 montoInicial = 0;                   // cents, 0 or more
    std::optional<QString> nombreDispositivo;  // trimmed; none when empty
};
Q_DECLARE_METATYPE(AperturaDeCaja)

class AbrirCajaDialog : public FormularioDialog {
    Q_OBJECT
public:
    // Starts reading the stored counter name at once.
    explicit AbrirCajaDialog(CajaRepository caja, QWidget* parent = nullptr);

    // Shown over the window of `desde` with the focus in the amount; none when cancelled or dismissed.
    static QCoro::Task<std::optional<AperturaDeCaja>> mostrar(QWidget* desde, CajaRepository caja);

    AppTextField* campoNombre() const { return m_nombre; }
    AppTextField* campoMonto() const { return m_monto; }
    QPushButton* botonAbrir() const { return m_abrir; }

    // "Abrir", or Enter in a field: a readable amount, then the trimmed name remembered, then the answer.
    void confirmar();

private:
    CajaRepository m_caja;
    GuardiaDeTareas* m_guardia;  // brings the store's answers back only while the dialog is open
    AppTextField* m_nombre;
    AppTextField* m_monto;
    QPushButton* m_abrir;
    bool m_guardando = false;
};
