#pragma once
// Loading the certificate that ARCA issued: read from a file or pasted. "Cargar" answers the field's whole
// text, untrimmed; "Cancelar" answers nothing.
#include "core/platform/file_dialogs.h"
#include "core/widgets/dialog_host.h"

class GuardiaDeTareas;
class QPlainTextEdit;
class QPushButton;

class CertificadoDialog : public DialogCard {
    Q_OBJECT
public:
    explicit CertificadoDialog(FileDialogs& archivos, QWidget* parent = nullptr);

    // The open dialog for one file of any type; its bytes, read as UTF-8 with malformed sequences replaced,
    // replace the field's text. A cancelled dialog or an empty file leaves the field as it is.
    void elegirArchivo();

    QPlainTextEdit* campo() const { return m_campo; }
    QPushButton* botonElegir() const { return m_elegir; }
    QPushButton* botonCargar() const { return m_cargar; }

private:
    FileDialogs& m_archivos;
    GuardiaDeTareas* m_guardia;  // brings the file back only while the dialog is open
    QPlainTextEdit* m_campo;
    QPushButton* m_elegir;
    QPushButton* m_cargar;
};
