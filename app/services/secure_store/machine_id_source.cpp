/*
 * Reads the machine's identifier from a one-line file and hands out one shared source per process,
 * its kind chosen when the program is built.
 */
#include "services/secure_store/machine_id_source.h"

#ifdef _WIN32
#include "services/secure_store/registry_machine_id_source.h"
#endif

#include <QFile>

namespace secure_store {

MachineIdFile::MachineIdFile(QString path) : m_path(std::move(path)) {}

QString MachineIdFile::machineId() {
    QFile archivo(m_path);
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    QByteArray texto = archivo.read(4096);
    // The line feed goes first, so "abc\r\n" ends as "abc". At most one line end is removed;
    // spaces and further blank lines stay.
    if (texto.endsWith('\n')) texto.chop(1);
    if (texto.endsWith('\r')) texto.chop(1);
    // systemd writes this word while the identifier is not settled yet (early first boot).
    if (texto == "uninitialized") return {};
    return QString::fromUtf8(texto);
}

std::shared_ptr<MachineIdSource> systemMachineIdSource() {
#ifdef _WIN32
    static const std::shared_ptr<MachineIdSource> fuente = std::make_shared<RegistryMachineIdSource>();
#else
    static const std::shared_ptr<MachineIdSource> fuente = std::make_shared<MachineIdFile>();
#endif
    return fuente;
}

}  // namespace secure_store
