#include "core/platform/visor_del_sistema.h"

#include "core/platform/platform_exception.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

QCoro::Task<bool> QtVisorDelSistema::abrirArchivo(QString ruta) {
    co_return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

namespace {

// Where the opened documents are written; the viewer may still hold one when the program ends (that one stays).
QTemporaryDir& carpetaDeDocumentos() {
    static QTemporaryDir carpeta;
    return carpeta;
}

// A folder of its own for each document, so that the viewer shows the document's own name.
QString copiaTemporal(const QByteArray& bytes, const QString& nombre) {
    static int abiertos = 0;
    QTemporaryDir& carpeta = carpetaDeDocumentos();
    const QString sub = QString::number(++abiertos);
    if (!carpeta.isValid() || !QDir(carpeta.path()).mkpath(sub))
        throw PlatformException(QStringLiteral("write_failed"),
                                QStringLiteral("No se pudo crear la carpeta temporal."));
    // Only the name is taken: the folder is the process's own.
    QString archivo = QFileInfo(nombre).fileName();
    if (archivo.isEmpty()) archivo = QStringLiteral("documento");
    if (!archivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) archivo += QStringLiteral(".pdf");
    const QString ruta = QDir(carpeta.filePath(sub)).filePath(archivo);
    QSaveFile salida(ruta);
    if (!salida.open(QIODevice::WriteOnly) || salida.write(bytes) != bytes.size() || !salida.commit())
        throw PlatformException(QStringLiteral("write_failed"), salida.errorString());
    return ruta;
}

}  // namespace

QCoro::Task<void> abrirPdfEnElVisor(VisorDelSistema& visor, QByteArray bytes, QString nombre) {
    if (!bytes.startsWith("%PDF-"))
        throw PlatformException(QStringLiteral("invalid_pdf"), QStringLiteral("El archivo no es un documento PDF."));
    const QString ruta = copiaTemporal(bytes, nombre);
    if (!co_await visor.abrirArchivo(ruta))
        throw PlatformException(QStringLiteral("open_failed"),
                                QStringLiteral("El equipo no tiene un programa para abrir PDF."));
}
