#pragma once
// "Dueño": one owner of the clinic's patients. The contact data, "WhatsApp" (when there is a phone), "Compras y
// cuenta corriente" (the customer detail of the same id), the pets (each opens its record) and, for those who
// may change customers, "Agregar mascota" and "Editar". Every page opened from here reloads the owner when it
// closes; "Editar" stays while a reload runs or after it failed, as long as an earlier load is at hand.
#include "core/state/async_value.h"
#include "models/dueno_model.h"
#include "screens/comun/pagina_de_detalle.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <optional>

class Dato;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// One pet of the owner: a round paw badge, the name (" (fallecida)" for a deceased pet), the description and a
// chevron.
class FilaMascotaDeDueno : public QAbstractButton {
    Q_OBJECT
public:
    FilaMascotaDeDueno(const MascotaResumenModel& mascota, QWidget* parent = nullptr);
    QString titulo() const;
    QString descripcion() const;
    bool fallecida() const { return m_fallecida; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_fallecida;
    QLabel* m_titulo;
    QLabel* m_descripcion;
};

class DuenoScreen : public PaginaDeDetalle {
    Q_OBJECT
public:
    static inline const QString kPrefijoWhatsapp = QStringLiteral("https://wa.me/");

    explicit DuenoScreen(QString duenoId, QWidget* parent = nullptr);

    const QString& duenoId() const { return m_duenoId; }
    // The owner last loaded, kept while it reloads and after a failed reload.
    const std::optional<DuenoModel>& dueno() const { return m_dueno; }

    QToolButton* accionEditar() const { return m_editar; }
    QLabel* nombre() const { return m_nombre; }
    QPushButton* botonWhatsapp() const { return m_whatsapp; }
    QPushButton* botonCuenta() const { return m_cuenta; }
    QPushButton* botonAgregarMascota() const { return m_agregar; }
    const QList<FilaMascotaDeDueno*>& mascotas() const { return m_filas; }

    void abrirWhatsapp();
    void abrirCuenta();
    void agregarMascota();
    void abrirMascota(const QString& mascotaId);
    void editar();

private:
    QWidget* construirColumna();
    QWidget* construirBotones(QWidget* padre);
    QWidget* construirCabeceraDeMascotas(QWidget* padre);
    void alCambiar(const AsyncValue<DuenoModel>& valor);
    void render(const DuenoModel& d);
    void actualizarPermisos();
    // Pushes `pagina`; when it closes the owner reloads.
    void abrirPagina(QWidget* pagina);

    QString m_duenoId;
    std::optional<DuenoModel> m_dueno;
    bool m_puedeModificar = false;

    QToolButton* m_editar;
    QLabel* m_nombre = nullptr;
    Dato* m_telefono = nullptr;
    Dato* m_domicilio = nullptr;
    Dato* m_email = nullptr;
    Dato* m_dni = nullptr;
    QPushButton* m_whatsapp = nullptr;
    QPushButton* m_cuenta = nullptr;
    QPushButton* m_agregar = nullptr;
    QVBoxLayout* m_columnaDeMascotas = nullptr;
    QList<FilaMascotaDeDueno*> m_filas;
};
