// A stand-in native plug-in for the host's tests: its registration asks the registrar for the engine's view,
// which the stand-in engine records under the plug-in's name. Built once per plug-in, with its export's name.
#include <engine/engine_c_api.h>

extern "C" __declspec(dllexport) void MORVANTEL_STANDIN_REGISTER(MorvantelPluginRegistrarRef registrar) {
    morvantel_plugin_registrar_get_view(registrar);
}
