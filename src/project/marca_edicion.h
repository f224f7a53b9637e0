// The mark on disk of an edition run that is writing records: made before the
// first record of a run reaches the data file and removed when the run ends,
// so that the next open can tell the user that a run was cut off half-way
// (the data may then be partly edited, and running it again would edit the
// first part twice).
#pragma once

#include "platform/archivos.h"

namespace orva {

struct Sesion;

// <code>EDICION.QDX of the project whose files start with `prefijo` (folder / code).
fs::path ArchivoMarcaEdicion(const fs::path& prefijo);

class MarcaEdicion {
public:
    // For the open project's run; makes nothing yet.
    explicit MarcaEdicion(const Sesion& s) : s_(s) {}
    // Removes the marker when this run made it.
    ~MarcaEdicion();
    MarcaEdicion(const MarcaEdicion&) = delete;
    MarcaEdicion& operator=(const MarcaEdicion&) = delete;

    // Makes the marker (once) and flushes it with its folder; throws on failure.
    void Pon();
    bool Puesta() const { return puesta_; }

private:
    const Sesion& s_;
    fs::path ruta_;
    bool puesta_ = false;
};

} // namespace orva
