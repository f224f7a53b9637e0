// The single-file download as its callers use it: the address of a published
// file, the transfer of UrlDescarga into ArchivoDescarga with its outcome in the
// session, and the proxy commands of the web-data download.
#pragma once

#include <cstdint>
#include <string>

#include "network/descarga.h"

namespace orva {

struct Sesion;

// The host of the primary project server (setting Orvawin_ServidorPrincipal).
std::string ServidorPrincipal(Sesion& s);
// The address of a file published on the download server that the setting
// ServidorDescarga chooses ("B" the alternate host, anything else the primary):
// host, "/", the publication folder, "/", the published path. No scheme unless
// the host setting carries one.
std::string ArmaUrlDescarga(Sesion& s, const std::string& rutaPublicada);

// Downloads s.Red.UrlDescarga into s.Red.ArchivoDescarga and returns when done:
// through the transfer window when the program has one (its hook), else without
// a window. The outcome is left in s.Red.EstadoDescarga and s.Red.ErrorDescarga.
void DescargaArchivo(Sesion& s, const std::string& mensaje = "");

// The transfer itself, for the window that shows it: connects with the
// system's settings, trusts the certificates of the setting
// Orvawin_CertificadosDescarga ("" = the system's), and records the outcome.
ResultadoDescarga TransfiereDescarga(Sesion& s, Interaccion& ui, const AvisosDescarga& avisos);

// The counter of the transfer window: the caption, a blank, n and " K".
std::string TextoBloques(const std::string& mensaje, uint64_t bloques);

// "<address>:<port>" of the proxy set by the commands below; "" when both are empty.
std::string ProxyDescarga(const Sesion& s);
// Utilitarios > Proxy > Dirección and Puerto: ask for the value; an answer that
// is not empty is trimmed and kept (blanks only clear it), an empty one changes nothing.
void PideProxyDireccion(Sesion& s);
void PideProxyPuerto(Sesion& s);

} // namespace orva
