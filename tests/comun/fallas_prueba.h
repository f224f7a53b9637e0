// Faults injected into a child process: the operation runs in a fork under a
// fault plan whose hooks end the child at once (no clean-up, no destructors, as
// a kill would), and the test then looks at the files it left. Also a plan that
// fails the flush of a folder right after a file's rename.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fallas.h"

namespace orva::prueba {

inline constexpr int kHijoMuerto = 77, kHijoTermino = 78, kHijoExcepcion = 79;

[[noreturn]] inline void MuereHijo() { ::_exit(kHijoMuerto); }

// Ends the child at the operation's n-th step (1-based).
inline std::function<void(PlanFallas&)> MuereEnPaso(int n) {
    return [n](PlanFallas& plan) {
        plan.alPaso = [n, k = 0](std::string_view) mutable {
            if (++k == n) MuereHijo();
        };
    };
}

// Ends the child just before the operation's n-th system call that changes the
// disk (1-based): every call before it was made.
inline std::function<void(PlanFallas&)> MuereEnLlamada(int n) {
    return [n](PlanFallas& plan) {
        plan.alLlamar = [n, k = 0](Llamada, std::string_view) mutable {
            if (++k == n) MuereHijo();
        };
    };
}

// Ends the child in the middle of a write, once `bytes` bytes have been written.
inline std::function<void(PlanFallas&)> MuereEnByte(int64_t bytes) {
    return [bytes](PlanFallas& plan) {
        plan.bytesHastaFalla = bytes;
        plan.alAgotarse = [] { MuereHijo(); };
    };
}

// Makes `plan` fail the call right after the rename that puts `nombre` in
// place: the flush of its folder, when the file is replaced as a whole. The
// file then holds its new content though the disk did not confirm it.
inline void FallaCarpetaTrasRenombrar(PlanFallas& plan, const std::string& nombre) {
    plan.alLlamar = [&plan, nombre](Llamada llamada, std::string_view n) {
        if (llamada == Llamada::Renombra && n == nombre) {
            plan.fallaEnLlamada = static_cast<int64_t>(plan.llamadas.size()) + 1;
        } else if (static_cast<int64_t>(plan.llamadas.size()) == plan.fallaEnLlamada) {
            EXPECT_EQ(llamada, Llamada::SincronizaCarpeta) << "the call after the rename of " << nombre;
        }
    };
}

// Makes every call of the file layer from the n-th on (1-based) fail with
// `error`, or only those of the kinds in `cuales` when given: a disk that stops
// answering, or one that is full.
inline void FallanDesde(PlanFallas& plan, int64_t n, int error = EIO, std::vector<Llamada> cuales = {}) {
    plan.errorLlamada = error;
    plan.alLlamar = [&plan, n, cuales](Llamada llamada, std::string_view) {
        const int64_t esta = static_cast<int64_t>(plan.llamadas.size());
        if (esta >= n && (cuales.empty() || std::find(cuales.begin(), cuales.end(), llamada) != cuales.end()))
            plan.fallaEnLlamada = esta;
    };
}

// Runs `operacion` in a child under the plan that `prepara` sets up. True when
// the child was ended by the plan, false when the operation ran to its end.
inline bool CorreEnHijo(const std::function<void(PlanFallas&)>& prepara, const std::function<void()>& operacion) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        PlanFallas plan;
        prepara(plan);
        InyeccionFallas inyeccion(plan);
        try {
            operacion();
        } catch (...) {
            ::_exit(kHijoExcepcion);
        }
        ::_exit(kHijoTermino);
    }
    int estado = 0;
    EXPECT_EQ(::waitpid(pid, &estado, 0), pid);
    EXPECT_TRUE(WIFEXITED(estado));
    const int codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    EXPECT_TRUE(codigo == kHijoMuerto || codigo == kHijoTermino) << "the child ended with " << codigo;
    return codigo == kHijoMuerto;
}

} // namespace orva::prueba
