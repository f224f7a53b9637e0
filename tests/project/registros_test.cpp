#include <gtest/gtest.h>

#include "records/codificacion.h"
#include "records/registros.h"
#include "proyecto_prueba.h"

using namespace orva;
using namespace orva::prueba;

namespace {

std::string Cols(char desde, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r.push_back(static_cast<char>(desde + i % 26));
    return r;
}

} // namespace

TEST(Cabecera, NuevaTieneLos175BytesDelFormato) {
    std::string esperado = "Proyecto Nuevo" + std::string(65, ' ');   // 1-79
    esperado += std::string(47, '\0');                                  // 80-126
    esperado += "WIN";                                                  // 127-129
    esperado += std::string("\x00\x00\x00\x00", 4);                     // NumCasos 0
    esperado += std::string("\x00\x00\xC8\x42", 4);                     // NumColumnas 100
    esperado += std::string("\x00\x00\x00\x00", 4);                     // LongitudExtra 0
    esperado += std::string("\x01\x00\x00\x00", 4);                     // identifier 1
    esperado += "Versi\xF3n 6.12.48" + std::string(15, ' ');            // 146-175
    ASSERT_EQ(esperado.size(), 175u);
    EXPECT_EQ(CabeceraNueva("6.12.48"), esperado);

    // Written over an older header, only the first 175 bytes change.
    CarpetaPrueba c;
    fs::path r = c.Ruta() / "NUEVOT.QDX";
    EscribeArchivo(r, std::string(188, 'x'));
    EXPECT_EQ(GrabaCabeceraNueva(r, "6.12.48"), "");
    EXPECT_EQ(LeeTodo(r), esperado + std::string(13, 'x'));
}

TEST_F(ConProyecto, CamposDeCabeceraPorPosicion) {
    Abre(5, 0, "");
    GrabaRealCabecera(s, PosNumCasos, 3);
    GrabaEnteroCabecera(s, PosColumnaIdentificador, 258);
    GrabaTextoCabecera(s, PosVersion, CampoVersion("7.1"));
    std::string h = LeeTodo(cabecera);
    EXPECT_EQ(h.substr(129, 4), std::string("\x00\x00\x40\x40", 4));
    EXPECT_EQ(h.substr(141, 4), std::string("\x02\x01\x00\x00", 4));
    EXPECT_EQ(h.substr(145, 30), "Versi\xF3n 7.1" + std::string(19, ' '));
    EXPECT_EQ(h.size(), 188u);
}

TEST_F(ConProyecto, RegistrosSeLeenYGrabanEnSuPosicion) {
    // Five columns and two extra bytes: records of 11 bytes.
    const std::string r1 = std::string("\x00\x00\xC0\x3F", 4) + "12345" + "ab";   // weight 1.5
    const std::string r2 = "    " + std::string("X Y Z") + "cd";                   // no weight
    Abre(5, 2, r1 + r2, 2);
    EXPECT_EQ(LongitudRegistro(s), 11);

    LeeRegistro(s, 2);
    EXPECT_EQ(s.Proyecto.RegistroActual, r2);
    EXPECT_EQ(s.Proyecto.CasoActual, 2);
    EXPECT_EQ(LeePeso(s, 1), 1.5f);
    float blancos = LeePeso(s, 2);
    EXPECT_EQ(BytesReal(blancos), "    ");

    // Past the last case: all blanks, weight included, and that case is current.
    LeeRegistro(s, 3);
    EXPECT_EQ(s.Proyecto.RegistroActual, std::string(11, ' '));
    EXPECT_EQ(s.Proyecto.CasoActual, 3);

    // Appending and rewriting land at (n - 1) * 11, and the next read sees them.
    s.Proyecto.RegistroActual = "    abcdeZZ";
    GrabaRegistro(s, 3);
    LeeRegistro(s, 1);
    s.Proyecto.RegistroActual[4] = '9';
    GrabaRegistroActual(s);
    EXPECT_EQ(LeeTodo(datos), std::string("\x00\x00\xC0\x3F", 4) + "92345ab" + r2 + "    abcdeZZ");
    s.Proyecto.NumCasos = 3;
    LeeRegistro(s, 3);
    EXPECT_EQ(s.Proyecto.RegistroActual, "    abcdeZZ");
    s.Proyecto.RegistroActual = "garbage";
    LeeRegistroActual(s);
    EXPECT_EQ(s.Proyecto.RegistroActual, "    abcdeZZ");

    // A buffer of the wrong length is written as exactly one record.
    s.Proyecto.RegistroActual = "    short";
    GrabaRegistroActual(s);
    EXPECT_EQ(LeeTodo(datos).substr(22), "    short  ");
    EXPECT_THROW(LeeRegistro(s, 0), std::exception);
}

TEST_F(ConProyecto, RotacionLeeLaColumnaDeLaRotacion) {
    std::string r = "    " + std::string(50, '.');
    r.replace(4 + 11, 3, "123");   // columns 12-14
    r.replace(4 + 39, 3, "ABC");   // columns 40-42
    Abre(50, 1, r);
    s.Proyecto.Estructura.LongitudColumna[12] = 3;
    s.Proyecto.Estructura.LongitudColumna[40] = 2;
    s.Tablas.IndiceRotado.assign(51, 0);
    s.Tablas.IndiceRotado[12] = 2;
    s.Tablas.TablaRotaciones = {{}, {0, 10, 12}, {0, 38, 40}, {0, 30, -1}};
    LeeRegistro(s, 1);

    EXPECT_EQ(LeeCampo(s, 12, 3), "123");   // rotation 1: as stored
    EXPECT_EQ(TextoColumna(s, 12), "123");
    s.Tablas.RotacionActual = 2;
    EXPECT_EQ(LeeCampo(s, 12, 3), "ABC");
    EXPECT_EQ(TextoColumna(s, 12), "AB");   // as wide as column 40
    EXPECT_EQ(ValorColumna(s, 12), ValorNoNumerico);
    EXPECT_EQ(LeeCampo(s, 13, 2), "23");    // not rotated
    EXPECT_EQ(LeeCampo(s, 49, 5), "..");    // shortened at the record end

    // A rotation without a column for the slot reads as an empty field.
    s.Tablas.RotacionActual = 3;
    EXPECT_EQ(LeeCampo(s, 12, 3), "   ");
    EXPECT_EQ(ValorColumna(s, 12), ValorVacio);
    EXPECT_TRUE(ui.mensajes.empty());
}

TEST_F(ConProyecto, TextoColumnaFueraDeRango) {
    Abre(20, 1, "    " + std::string(20, '1'));
    LeeRegistro(s, 1);
    for (int c : {0, 21}) {
        ui.mensajes.clear();
        EXPECT_EQ(TextoColumna(s, static_cast<int16_t>(c)), "");
        const std::string m = std::to_string(c) + " Columna fuera de rango";
        EXPECT_EQ(s.MensajeError, m);
        ASSERT_EQ(ui.mensajes.size(), 1u);
        EXPECT_EQ(ui.mensajes[0].texto, m);
        EXPECT_EQ(ui.mensajes[0].botones, Botones::Aceptar);
    }
    // A rotation that maps inside the range onto a column outside it.
    s.Tablas.RotacionActual = 2;
    s.Tablas.IndiceRotado.assign(21, 0);
    s.Tablas.IndiceRotado[5] = 1;
    s.Tablas.TablaRotaciones = {{}, {0, 5}, {0, 25}};
    EXPECT_EQ(TextoColumna(s, 5), "");
    EXPECT_EQ(s.MensajeError, "5 Columna fuera de rango");
}

namespace {

// Three cases of `columnas` columns and three extra bytes, weight 1, 2 and blanks.
std::string TresCasos(int columnas) {
    std::string d;
    const std::string pesos[] = {BytesReal(1), BytesReal(2), "    "};
    for (int r = 0; r < 3; ++r) d += pesos[r] + Cols(static_cast<char>('A' + r), columnas) + "x" + std::to_string(r) + "z";
    return d;
}

} // namespace

TEST_F(ConProyecto, CambioDeLongitudConservaPesoColumnasYZonaExtra) {
    Abre(100, 3, TresCasos(100), 3, 90);
    CambiaLongitudRegistro(s, 80);

    std::string esperado;
    const std::string pesos[] = {BytesReal(1), BytesReal(2), "    "};
    for (int r = 0; r < 3; ++r)
        esperado += pesos[r] + Cols(static_cast<char>('A' + r), 100).substr(0, 80) + "x" + std::to_string(r) + "z";
    EXPECT_EQ(LeeTodo(datos), esperado);
    EXPECT_EQ(s.Proyecto.NumColumnas, 80);
    EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 1);
    std::string h = LeeTodo(cabecera);
    EXPECT_EQ(h.substr(133, 4), std::string("\x00\x00\xA0\x42", 4));
    EXPECT_EQ(h.substr(141, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(s.Proyecto.CasoActual, 3);

    // Back to 100: columns 81-100 come back blank; the records read at the new stride.
    CambiaLongitudRegistro(s, 100);
    esperado.clear();
    for (int r = 0; r < 3; ++r)
        esperado += pesos[r] + Cols(static_cast<char>('A' + r), 100).substr(0, 80) + std::string(20, ' ') + "x" +
                    std::to_string(r) + "z";
    EXPECT_EQ(LeeTodo(datos), esperado);
    EXPECT_EQ(LeeTodo(cabecera).substr(133, 4), std::string("\x00\x00\xC8\x42", 4));
    LeeRegistro(s, 2);
    EXPECT_EQ(s.Proyecto.RegistroActual, esperado.substr(107, 107));

    // Nothing is left beside the data file.
    int archivos = 0;
    for (auto& e : fs::directory_iterator(carpeta.Ruta())) (void)e, ++archivos;
    EXPECT_EQ(archivos, 2);
}

TEST_F(ConProyecto, CambioDeLongitudFallidoDejaLosDatosEnteros) {
    // A file-size limit makes the new file fail half-way (also for root).
    const std::string original = TresCasos(100);
    Abre(100, 3, original, 3, 90);
    {
        LimiteArchivos limite(400);
        EXPECT_THROW(CambiaLongitudRegistro(s, 200), std::exception);
    }

    EXPECT_EQ(LeeTodo(datos), original);
    EXPECT_EQ(s.Proyecto.NumColumnas, 100);
    EXPECT_EQ(s.Proyecto.ColumnaIdentificador, 90);
    ASSERT_TRUE(s.Proyecto.Datos.Abierto());
    LeeRegistro(s, 3);
    EXPECT_EQ(s.Proyecto.RegistroActual, original.substr(214));
    int archivos = 0;
    for (auto& e : fs::directory_iterator(carpeta.Ruta())) (void)e, ++archivos;
    EXPECT_EQ(archivos, 2);
}
