// Outside programs (text editor, presentation generator, tablet exporter,
// statistics package, remote assistance): started as a process from an argument
// list, never through a shell, so no name or path can change what runs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orva {

namespace fs = std::filesystem;

struct Programa {
    // The program: a path, or a bare name looked up in PATH.
    std::string ejecutable;
    // Its arguments, each reaching it whole (a path with blanks is one argument).
    // Native bytes: paths through fs::path::native(), texts of the program through Cp1252AUtf8.
    std::vector<std::string> argumentos;
    // Working folder; empty keeps the program's own.
    fs::path carpeta;
    // Given on its standard input, which then ends (a password never goes on the
    // command line). Detached, it must fit in a pipe (64 KiB): the program is not waited for.
    std::string entrada;
    // Changes to the environment it inherits, for it alone: "NAME=value" sets
    // the variable, "NAME" removes it.
    std::vector<std::string> entorno = {};
};

struct ResultadoPrograma {
    // "" when it started; otherwise why it could not start (the caller shows its own message).
    std::string error;
    // Exit status when waited for (-1 when killed by a signal or not waited for).
    int codigo = -1;
    // Standard output and standard error together, when waited for.
    std::string salida;
};

// Starts the program. `espera` false: detached, returns once it is running (its
// output goes nowhere, it is not our child to reap). `espera` true: waits for it
// to end and collects its output. A detached program that started but could not
// take all of its `entrada` is reported in `error` (it goes on running).
ResultadoPrograma EjecutaPrograma(const Programa& programa, bool espera);

// Starts the program detached, as EjecutaPrograma does, with a watcher that
// writes its exit status (an int: the exit code, -1 when a signal ended it) into
// a pipe once it ends. Returns the pipe's reading end, for the caller to watch
// and close, or -1 with `error` set when the program could not start. Neither
// the program nor the watcher is ours to reap or to wait for.
int LanzaVigilado(const Programa& programa, std::string& error);

// The changes of `Programa::entorno` that make a program read and write numbers
// as this program does (a point before the decimals) whatever the user's locale,
// keeping the rest of it (the language of its messages, its characters).
std::vector<std::string> EntornoConNumerosC();

// The desktop's program that opens `archivo` with the application the user chose
// for its kind (xdg-open).
Programa AbridorDelEscritorio(const fs::path& archivo);

// True when `ruta` names a regular file that this user may execute.
bool EsEjecutable(const fs::path& ruta);

} // namespace orva
