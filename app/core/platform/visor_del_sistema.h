#pragma once
// Opens a file of the application's own with the program the system has for its kind (the PDF viewer for a
// ".pdf"). Only local files the application wrote go this way: an address from the backend goes through the URL
// launcher, which refuses "file:" ones.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

class VisorDelSistema {
public:
    virtual ~VisorDelSistema() = default;
    // True when the system took the file.
    virtual QCoro::Task<bool> abrirArchivo(QString ruta) = 0;
};

// Through QDesktopServices (on Windows, the shell's "open" of the file's type).
class QtVisorDelSistema : public VisorDelSistema {
public:
    QCoro::Task<bool> abrirArchivo(QString ruta) override;
};

// `bytes` of a PDF document (they start with "%PDF-") in the system's PDF viewer: written to a temporary file
// named `nombre` (a file name, as AdjuntoModel::nombreDeArchivo gives; ".pdf" added when it lacks that ending) in a
// folder of the process's own, which goes when the program ends, then opened through `visor`. Fails with
// PlatformException "invalid_pdf" (other bytes; nothing is written), "write_failed" or "open_failed" (the system
// has no program for it).
QCoro::Task<void> abrirPdfEnElVisor(VisorDelSistema& visor, QByteArray bytes, QString nombre);
