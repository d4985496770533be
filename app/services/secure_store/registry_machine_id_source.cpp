#ifdef _WIN32

#include "services/secure_store/registry_machine_id_source.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <vector>

#ifndef RRF_SUBKEY_WOW6464KEY
#define RRF_SUBKEY_WOW6464KEY 0x00010000
#endif

namespace secure_store {

QString RegistryMachineIdSource::machineId() {
    // The 64-bit view: a 32-bit build must not be redirected away from the value.
    constexpr DWORD kFlags = RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY;
    const wchar_t* const kClave = L"SOFTWARE\\Microsoft\\SQMClient";
    const wchar_t* const kValor = L"MachineId";

    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kClave, kValor, kFlags, nullptr, nullptr, &bytes) != ERROR_SUCCESS ||
        bytes == 0)
        return {};
    std::vector<wchar_t> texto(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = DWORD(texto.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kClave, kValor, kFlags, nullptr, texto.data(), &bytes) != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(texto.data());  // RegGetValueW ends REG_SZ data with a null
}

}  // namespace secure_store

#endif
