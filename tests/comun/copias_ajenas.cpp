/*
 * Writes hidden files beside a given one, has a forked child hold record locks on two of them, and
 * later compares the folder with what was written. Construction ends only once the child reports
 * both locks through one pipe. The other pipe keeps the child alive until the destructor.
 */
#include "comun/copias_ajenas.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "comun/prueba.h"
#include "platform/archivos.h"

namespace orva::prueba {

CopiasAjenas::CopiasAjenas(const fs::path& archivo) : carpeta_(archivo.parent_path()) {
    const std::string n = "." + archivo.filename().native();
    for (const char* resto : {".backup", ".copia1", ".Rs9TqZ", ".Rs9TqZ.tmp", ".Rs9TqZ.tmp.a1b2c3"})
        ajenas_[n + resto] = "de otro: " + std::string(resto);
    const std::vector<std::string> tomadas = {n + ".~orvawin.Fc1tlK", n + ".~orvawin.Fc1tlK.tmp"};
    for (const std::string& t : tomadas) ajenas_[t] = "bajo un bloqueo de registros";
    for (const auto& [nombre, contenido] : ajenas_) EscribeArchivo(carpeta_ / nombre, contenido);
    muerta_ = n + ".~orvawin.Muerta";
    EscribeArchivo(carpeta_ / muerta_, "de una grabación cortada");

    std::vector<std::string> rutas;
    for (const std::string& t : tomadas) rutas.push_back((carpeta_ / t).native());
    int listo[2], sigue[2];
    if (::pipe(listo) != 0 || ::pipe(sigue) != 0) throw std::runtime_error("pipe");
    std::fflush(nullptr);
    // A record lock never conflicts with requests of the process that owns it, so another process
    // has to take it.
    hijo_ = ::fork();
    if (hijo_ == 0) {
        // Only the two pipes stay open: no lock of the test's own descriptors
        // lives on in this process.
        const int a = std::min(listo[1], sigue[0]), b = std::max(listo[1], sigue[0]);
        // With the pipes on 3, 4 and 5, 6, a is 4 and b is 5: 3 is closed, nothing lies between,
        // and 6 upwards goes. That drops the child's own copy of sigue[1], without which its read
        // would never see the end.
        if (a > 3) ::close_range(3, static_cast<unsigned>(a - 1), 0);
        if (b > a + 1) ::close_range(static_cast<unsigned>(a + 1), static_cast<unsigned>(b - 1), 0);
        ::close_range(static_cast<unsigned>(b + 1), UINT_MAX, 0);
        for (const std::string& r : rutas) {
            // The descriptor stays open on purpose: closing it would release the lock.
            const int fd = ::open(r.c_str(), O_RDWR);
            struct flock f {};
            f.l_type = F_WRLCK;
            f.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_SETLK, &f) != 0) ::_exit(1);
        }
        char c = 'l';
        if (::write(listo[1], &c, 1) != 1) ::_exit(1);
        while (::read(sigue[0], &c, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(listo[1]);
    ::close(sigue[0]);
    char c = 0;
    // A child that exits early closes the last write end, so this read returns 0 instead of
    // blocking.
    const bool tomo = hijo_ > 0 && ::read(listo[0], &c, 1) == 1;
    ::close(listo[0]);
    sigue_ = sigue[1];
    if (!tomo) throw std::runtime_error("the child took no record lock");
}

CopiasAjenas::~CopiasAjenas() {
    // Closing comes first: it ends the child's read loop, which waitpid would otherwise wait on
    // forever.
    if (sigue_ >= 0) ::close(sigue_);
    if (hijo_ > 0) ::waitpid(hijo_, nullptr, 0);
}

std::string CopiasAjenas::Revisa(bool limpia) const {
    std::string r;
    for (const auto& [nombre, contenido] : ajenas_) {
        std::string hay;
        if (!LeeArchivo(carpeta_ / nombre, hay)) r += nombre + " no está\n";
        else if (hay != contenido) r += nombre + " cambió\n";
    }
    std::error_code ec;
    // Equality is the mismatch: present when it should be gone, or gone when it should have
    // stayed.
    if (fs::exists(carpeta_ / muerta_, ec) == limpia)
        r += muerta_ + (limpia ? " sigue ahí\n" : " no está\n");
    return r;
}

} // namespace orva::prueba
