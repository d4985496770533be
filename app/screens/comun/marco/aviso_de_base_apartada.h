#pragma once
// The notice of a damaged local database that was set aside and started again: over the window as soon as it is set
// aside, whichever read found it, until the person closes it with "Cerrar". It says what the new database took in
// of the kept one and what it could not, and the folder where the kept one is. A file set aside while it shows adds
// its own paragraphs to it.
#include "core/offline/sql_database.h"
#include "core/widgets/dialog_host.h"

#include <QString>

class AppShell;
class QLabel;
class QPushButton;
class QVBoxLayout;

class AvisoDeBaseApartada : public DialogCard {
    Q_OBJECT
public:
    static inline const QString kTitulo = QStringLiteral("La base de datos local estaba dañada");

    explicit AvisoDeBaseApartada(const SqlDatabase::SetAsideFile& archivo, QWidget* parent = nullptr);

    // The paragraphs of another file set aside, below those shown.
    void agregar(const SqlDatabase::SetAsideFile& archivo);
    // Every paragraph, one per line.
    QString texto() const;
    QPushButton* botonCerrar() const { return m_cerrar; }

    // The paragraphs of one file: that it was set aside and a new one started, what was taken in of it or that it
    // held no operation to send, and where it is.
    static QStringList parrafosDe(const SqlDatabase::SetAsideFile& archivo);

    // Shows the notice of `archivo` over `shell`, or adds it to the one shown.
    static void mostrarEn(AppShell* shell, const SqlDatabase::SetAsideFile& archivo);

private:
    QVBoxLayout* m_parrafos;
    QPushButton* m_cerrar;
};
