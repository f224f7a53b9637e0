#!/usr/bin/env bash
# homonimos.py against a small src/ of its own: each case plants files in a fresh
# copy and says whether the check must fail, naming the planted helper by file,
# line and name, or pass. The spellings are those the project's files use.
# Usage: homonimos_prueba.sh <homonimos.py> <work folder>
set -uo pipefail
homonimos="${1:?usage: homonimos_prueba.sh <homonimos.py> <work folder>}"
trabajo="${2:?usage: homonimos_prueba.sh <homonimos.py> <work folder>}"
rm -rf "$trabajo"
mkdir -p "$trabajo/base/src/platform" "$trabajo/base/src/tables" || exit 2
base=$trabajo/base/src

# The routines the headers declare, in the shapes a declaration takes.
cat > "$base/platform/numeros.h" <<'EOF'
// Entero, Numero: what a comment names declares nothing.
#pragma once
#include <functional>
#include <string>
#include <string_view>

Q_DECLARE_METATYPE(std::string)

namespace orva {

class Lector {
public:
    void Cuenta();
    static int Mide(std::string_view texto);
};
inline void Lector::Cuenta() {}
struct Fila {
    int Columna(int i) const;
};
inline constexpr int kLargo = 3;
std::function<bool(int)> FiltroDe(const std::string& nombre);
bool operator==(const Fila& a, const Fila& b);

void Entero(std::string& r, long long v);
[[nodiscard]] std::optional<double>
    Numero(std::string_view texto,
           int base = 10);
template <class T, class = std::enable_if_t<(sizeof(T) > 1)>>
T Suma(T a, T b = T{});
inline auto Doble(int v) -> int { return 2 * v; }

namespace filas {
void LeeFila(std::string_view datos);
} // namespace filas

extern "C" {
int Recodifica(int v);
}

} // namespace orva

namespace orva::detalle {
std::string Une(std::string a, std::string b) noexcept;
}
EOF
printf '#include "platform/numeros.h"\nnamespace orva {\nnamespace {\nint LeeEntero() { return 1; }\n} // namespace\n}\n' \
    > "$base/tables/pasada.cpp"

comprobacion=homonimos.py
Comprueba() { /usr/bin/python3 "$homonimos" "$1"; }
source "$(dirname "${BASH_SOURCE[0]}")/casos_plantados.sh"

Caso pasa "the clean tree"

# A helper of each name a header gives a routine, in each place a file's own helper stands.
Caso falla "src/tables/a.cpp:3: Entero" tables/a.cpp $'namespace orva {\nnamespace {\nint Entero(const std::string& t) { return 0; }\n}\n}'
Caso falla "src/tables/a.cpp:2: Numero" tables/a.cpp $'namespace orva {\nstatic double Numero(int v) {\n    return v;\n}\n}'
Caso falla "src/tables/a.cpp:4: Suma" tables/a.cpp $'namespace orva::tablas {\nnamespace {\ntemplate <typename T>\nT Suma(std::vector<T> v) { return {}; }\n}\n}'
Caso falla "src/tables/a.cpp:3: LeeFila" tables/a.cpp $'namespace orva {\nnamespace x { namespace {\nvoid LeeFila(\n    int a,\n    int b) {}\n} }\n}'
Caso falla "src/tables/a.cpp:2: Doble" tables/a.cpp $'namespace {\nint Doble(double v);\n}\nint Doble(double v) { return 0; }'
Caso falla "src/tables/a.cpp:2: Une" tables/a.cpp $'namespace orva { namespace {\n[[maybe_unused]] std::string Une(const char* a) noexcept { return a; }\n} }'
Caso falla "src/tables/a.cpp:2: Recodifica" tables/a.cpp $'namespace orva { namespace {\nauto Recodifica(float v) -> float { return v; }\n} }'
Caso falla "src/tables/frmA.cpp:2: Entero" tables/frmA.cpp $'namespace orva { namespace {\nQString Entero(const QObject* o) { return {}; }\n} }'
# ... right after what reads like a body or a string to a careless reader.
tras=(
    $'template <typename T>\nT En(const std::vector<T>& v, int i, T defecto = T{}) { return defecto; }'
    'struct Caja { Caja() : a_{1}, b_(2) {} int a_, b_; };'
    'Caja::Caja(int v) : a_{v}, b_{Base<int>{v}} { b_ = 2; }'
    'const char* kTexto = R"x(namespace { } "{" )x";'
    "const char kLlave = '{';"
    "const long kMillon = 1'000'000;"
    'auto kLambda = [](int v) { return v; };'
    'Q_DECLARE_METATYPE(orva::Caja)'
)
for t in "${tras[@]}"; do
    linea=$(($(printf '%s\n' "$t" | wc -l) + 2))
    Caso falla "src/tables/a.cpp:$linea: Numero" tables/a.cpp \
        $'namespace orva { namespace {\n'"$t"$'\nlong Numero(std::string_view r, bool letras) { return 0; }\n} }'
done
Caso falla "src/tables/a.cpp:5: Entero" tables/a.cpp "$(cat <<'EOF'
#include "platform/numeros.h"
#define ABRE {
/* namespace {
   } */ namespace orva { namespace {
uint64_t Entero(const char* b, int bytes) { return 0; }
} }
EOF
)"

# Not a clash: members, operators, types and variables of a header's name, calls,
# the routine's own definition, and what only a comment or a string holds.
Caso pasa "members"   tables/a.cpp $'namespace orva { namespace {\nvoid Cuenta() {}\nint Mide(int v) { return v; }\nint Columna() { return 0; }\n} }'
Caso pasa "operators" tables/a.cpp $'namespace orva { namespace {\nstruct B {};\nbool operator==(const B&, const B&) { return true; }\n} }'
Caso pasa "types and variables" tables/a.cpp $'namespace orva { namespace {\nint Fila(int v) { return v; }\nint kLargo() { return 0; }\n} }'
Caso pasa "members of its own" tables/a.cpp $'namespace orva { namespace {\nstruct Suma { static int Entero(); int Numero() const; };\n} }'
Caso pasa "calls"     tables/a.cpp $'namespace orva { namespace {\nint LeeTodo(std::string& r) { Entero(r, 1); return Numero("1").value_or(0); }\nconst std::string kUnidos = Une(kA, kB);\n} }'
Caso pasa "its own definition" tables/a.cpp $'namespace orva {\nvoid Entero(std::string& r, long long v) {}\nstd::optional<double> Numero(std::string_view t, int b) { return {}; }\n}\nint orva::Suma(int a, int b) { return a; }'
Caso pasa "comments and strings" tables/a.cpp $'// namespace { int Entero(); }\nconst char* k = "namespace { int Entero(); }";\n/* static int Numero(); */'

Termina
