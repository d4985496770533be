#pragma once
// "Pacientes": the clinic's patients reached through their owners. A search over pets, owners and phones (run
// 300 ms after the typing pauses), one row per owner with a chip per pet (the row opens the owner, a chip the
// pet's record) and, for those who may change customers, "Nuevo paciente". Every page opened from here reloads
// the list when it closes. The search text outlives the page, and the box shows it when the page opens again.
#include "core/platform/timers.h"
#include "models/dueno_model.h"
#include "screens/comun/pagina_de_lista.h"

#include <QAbstractButton>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class QLabel;

// One pet of an owner's row: a paw (primary for a living pet, grey for a deceased one) and its name with the
// species, or with " (fallecida)".
class ChipDeMascota : public QAbstractButton {
    Q_OBJECT
public:
    ChipDeMascota(const MascotaResumenModel& mascota, QWidget* parent = nullptr);

    static QString textoDe(const MascotaResumenModel& mascota);
    bool fallecida() const { return m_fallecida; }
    // The colour the paw is drawn in now.
    QColor colorDeHuella() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool m_fallecida;
};

// One owner: a person icon, the name, the phone at the right, and the pets' chips under it.
class FilaDueno : public QAbstractButton {
    Q_OBJECT
public:
    FilaDueno(const DuenoModel& dueno, std::function<void()> abrirDueno,
              std::function<void(const QString& mascotaId)> abrirMascota, QWidget* parent = nullptr);

    const DuenoModel& dueno() const { return m_dueno; }
    QString nombre() const;
    QString telefono() const;  // empty when the owner has none
    const QList<ChipDeMascota*>& chips() const { return m_chips; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DuenoModel m_dueno;
    QLabel* m_nombre;
    QLabel* m_telefono;
    QList<ChipDeMascota*> m_chips;
};

class PacientesScreen : public PaginaDeLista {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kEsperaDeBusqueda{300};
    static inline const QString kTextoVacio =
        QStringLiteral("Todavía no hay pacientes. Cargá el primero con \"Nuevo paciente\".");
    static inline const QString kTextoDeError = QStringLiteral("No pudimos cargar los pacientes.");

    explicit PacientesScreen(QWidget* parent = nullptr);

    QPushButton* botonNuevo() const { return botonAgregar(); }
    QList<FilaDueno*> filas() const;

    // A change of the box's text: the search waits for the typing to pause.
    void buscar(const QString& texto);
    // Pushes `pagina`; when it closes, whatever it hands back, the owners list reloads.
    void abrirPagina(QWidget* pagina);
    void abrirDueno(const QString& duenoId);
    void abrirMascota(const QString& mascotaId);
    void abrirNuevo() override;

private:
    TimerHandle m_espera;  // the pending search, cancelled when the page goes
};
