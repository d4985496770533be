#pragma once
// The Windows machine identifier: "MachineId" of HKLM\SOFTWARE\Microsoft\SQMClient, read only, verbatim.
#ifdef _WIN32

#include "services/secure_store/machine_id_source.h"

namespace secure_store {

class RegistryMachineIdSource final : public MachineIdSource {
public:
    // Empty when the value is missing or cannot be read.
    QString machineId() override;
};

}  // namespace secure_store

#endif
