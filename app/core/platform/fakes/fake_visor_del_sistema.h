#pragma once
// Test double of VisorDelSistema: records every file opened, with its contents as they were then.
#include "core/platform/visor_del_sistema.h"

#include <QFile>
#include <QList>

class FakeVisorDelSistema : public VisorDelSistema {
public:
    struct Abierto {
        QString ruta;
        QByteArray bytes;
    };

    QCoro::Task<bool> abrirArchivo(QString ruta) override {
        QFile f(ruta);
        abiertos << Abierto{ruta, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()};
        co_return acepta;
    }

    QList<Abierto> abiertos;
    bool acepta = true;  // false: the system has no program for the file
};
