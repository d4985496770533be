#pragma once
// Where the machine's own identifier comes from; tests put a fake in its place.
#include <QString>

#include <memory>

namespace secure_store {

class MachineIdSource {
public:
    virtual ~MachineIdSource() = default;

    // The identifier exactly as the system keeps it; empty when there is none. May throw.
    virtual QString machineId() = 0;
};

// A file holding the identifier on one line (systemd's /etc/machine-id). The line end is not part of it.
class MachineIdFile final : public MachineIdSource {
public:
    explicit MachineIdFile(QString path = QStringLiteral("/etc/machine-id"));
    QString machineId() override;

private:
    QString m_path;
};

// The process-wide source of this platform: the registry on Windows, /etc/machine-id elsewhere.
std::shared_ptr<MachineIdSource> systemMachineIdSource();

}  // namespace secure_store
