// Faults that tests inject into the file layer, to prove that an interrupted
// operation leaves old files or new ones and never a mix: writes that fail once
// a number of bytes has been written (a full disk), any one system call that
// changes the disk failing with an I/O error, and named steps of the operations
// that replace several files, where a test may stop the process. Also threads
// of the engine that cannot be started (memory run out).
// Nothing is injected unless a test installs a plan; the program never does.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orva {

// The system calls of the file layer that change the disk, each of which a
// plan may fail: a write, the flush of a file, the flush of a folder, a rename,
// the removal of a file, the shortening of a file, the opening of a file for
// writing (created when missing), the creation of a file under a unique name.
enum class Llamada { Escritura, SincronizaArchivo, SincronizaCarpeta, Renombra, Borra, Trunca, Abre, Crea };

// "escritura", "sincroniza archivo" ...: for the record of the calls made.
const char* NombreLlamada(Llamada llamada);

struct PlanFallas {
    // Writes through the file layer fail with `errorEscritura` once this many
    // bytes have been written since the plan was installed; negative: never.
    // The write that crosses the mark is cut short at it, then the next fails.
    int64_t bytesHastaFalla = -1;
    int errorEscritura = ENOSPC;
    // Called instead of failing when the mark is reached (a test ends the process
    // there to stand for a kill in the middle of a write).
    std::function<void()> alAgotarse;
    // Called at every step of an operation with the step's name (a test counts
    // them and may end the process at one).
    std::function<void(std::string_view paso)> alPaso;
    // Starting an engine thread throws std::bad_alloc once this many have been
    // started since the plan was installed; negative: never.
    int hilosHastaFalla = -1;

    // The calls above are numbered from 1 while the plan is installed; the one
    // numbered `fallaEnLlamada` fails with `errorLlamada` without being made
    // (0: none fails), or, with `llamadaHecha`, is made and then reports that
    // error (as a network file system may report a rename it carried out).
    int64_t fallaEnLlamada = 0;
    int errorLlamada = EIO;
    bool llamadaHecha = false;
    // Called before every such call with its kind and the file or folder's name
    // (a test may stop or hold the process there).
    std::function<void(Llamada, std::string_view nombre)> alLlamar;
    // Asked before each write with its file's name, the offset in the file where
    // it starts and its length: how many of its bytes reach the file now (fewer:
    // a short write, as when the system stops a write between two pages of the
    // file); the rest is written by a call of its own.
    std::function<size_t(std::string_view nombre, int64_t offset, size_t largo)> alEscribir;

    // Filled while the plan is installed.
    int64_t bytesEscritos = 0;
    std::vector<std::string> pasos;
    // One line per call: its kind, a blank and the name ("renombra ENCUED.QDX").
    std::vector<std::string> llamadas;
    int hilosArrancados = 0;
};

// Installs a plan for its lifetime (the previous one comes back afterwards).
class InyeccionFallas {
public:
    explicit InyeccionFallas(PlanFallas& plan);
    ~InyeccionFallas();
    InyeccionFallas(const InyeccionFallas&) = delete;
    InyeccionFallas& operator=(const InyeccionFallas&) = delete;

private:
    PlanFallas* anterior_;
};

// The file layer asks before writing `largo` bytes: how many of them may be
// written now (fewer: a short write, as when the injected disk fills on the
// way). 0 with `error` set: the write fails with that errno.
size_t BytesPermitidos(size_t largo, int& error);

// The file layer asks before each call that changes the disk: 0 to make it, or
// the errno with which it must fail; `hacerla` then tells whether the call is
// made all the same before it reports the failure. `nombre`: the file or
// folder's name.
int FallaLlamada(Llamada llamada, std::string_view nombre, bool& hacerla);

// The file layer asks before writing `largo` bytes at `offset` of the file
// named `nombre` (offset as `donde` gives it, asked only when a plan cuts
// writes): how many of them reach the file now.
size_t BytesDeEstaEscritura(std::string_view nombre, const std::function<int64_t()>& donde, size_t largo);

// A named step of an operation that replaces several files.
void PasoOperacion(std::string_view paso);

// Asked before an engine thread is started (from the thread that starts it):
// counts it, or throws std::bad_alloc where the plan makes it fail.
void ArranqueHilo();

} // namespace orva
