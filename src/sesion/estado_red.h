// State of the network services: the parameters and the outcome of the
// single-file download, and the proxy of the web-data download.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orva {

struct EstadoRed {
    // Set by the caller before each download: the address (text, with or without
    // a scheme) and the local file that receives the body.
    std::string UrlDescarga;
    std::filesystem::path ArchivoDescarga;
    // Outcome of the last download: 12 after a completed transfer (the file then
    // holds the whole body), 11 after a failure, 0 when cancelled or not yet run;
    // ErrorDescarga says why it failed ("" otherwise).
    int16_t EstadoDescarga = 0;
    std::string ErrorDescarga;
    // The status the server answered the last download with (0 = no answer).
    long CodigoHttpDescarga = 0;
    // Proxy of the web-data download, for this run only (never saved).
    std::string ProxyDireccion;
    std::string ProxyPuerto;
    // The project service: the code picked in the project list ("" = none) and
    // the user whose catalogue is listed.
    std::string ProyectoRedElegido;
    std::string UsuarioRed;
    // The web-data download (DatosWeb): the two identifiers of the BASE statement,
    // the address of the data page, the file that receives the checked data lines
    // and the dialog's result (-1 pending, 0 done, 1 cancelled, else the failure).
    std::string RedicDatosWeb;
    std::string TraxxDatosWeb;
    std::string UrlDatosWeb;
    std::filesystem::path ArchivoDatosWeb;
    int32_t ResultadoDatosWeb = -1;
};

} // namespace orva
