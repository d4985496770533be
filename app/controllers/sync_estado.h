#pragma once
// Where the synchronisation stands, as the top bar's indicator shows it.

enum class SyncEstado {
    desconocido,    // nothing has run yet
    sincronizando,  // a cycle is running
    sincronizado,   // the last cycle succeeded
    sinConexion,    // the last trigger found no connection
    error,          // the last cycle failed, or the local database had to be started again
};
