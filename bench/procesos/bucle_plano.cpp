// The limit of a table for bench/tabla_contra_pspp.sh, as a whole process: a
// plain loop reads the data file a megabyte at a time and counts the 10 by 20
// table of columns 1 and 2-3 (weighted by the record's 4-byte weight when asked),
// and writes its cells.
//   proceso_bucle_plano <data file> <record length> <0|1 weighted> <output file>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "uso: %s datos largo ponderada salida\n", argv[0]);
        return 2;
    }
    const size_t largo = static_cast<size_t>(std::atoll(argv[2]));
    const bool ponderada = std::atoi(argv[3]) != 0;
    if (largo < 7) return 2;
    std::vector<char> buffer((1u << 20) / largo * largo);
    double celdas[11][21] = {};
    const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    for (;;) {
        size_t n = 0;
        while (n < buffer.size()) {
            const ssize_t k = ::read(fd, buffer.data() + n, buffer.size() - n);
            if (k <= 0) break;
            n += static_cast<size_t>(k);
        }
        if (n == 0) break;
        for (const char* r = buffer.data(); r + largo <= buffer.data() + n; r += largo) {
            const int x = r[4] == '0' ? 10 : r[4] - '0';
            const int y = (r[5] - '0') * 10 + (r[6] - '0');
            float w = 1.0f;
            if (ponderada) std::memcpy(&w, r, 4);
            if (x >= 1 && x <= 10 && y >= 1 && y <= 20) celdas[x][y] += w;
        }
        if (n < buffer.size()) break;
    }
    ::close(fd);
    FILE* f = std::fopen(argv[4], "w");
    if (!f) return 1;
    for (int y = 1; y <= 20; ++y) {
        for (int x = 1; x <= 10; ++x) std::fprintf(f, "%s%.2f", x > 1 ? "\t" : "", celdas[x][y]);
        std::fprintf(f, "\n");
    }
    return std::fclose(f) == 0 ? 0 : 1;
}
