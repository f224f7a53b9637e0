// The project's header (<code>T.QDX, handle 1) and its fixed-length case records
// (<code>D.QDX, handle 2): reading and writing one case at a time through the
// record buffer RegistroActual, the rotation mapping of columns, the header
// fields written by position, and the rewrite of every record for a new column count.
//
// Failures are not caught here: they reach the caller as exceptions derived
// from std::exception (file errors, a record number below 1).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "records/escrituras_aparte.h"
#include "sesion/sesion.h"

namespace orva {

// Re-takes the whole numbers of the header counts (NumColumnas, LongitudExtra).
void ConvierteCuentas(const EstadoProyecto& p);

// NumColumnas + LongitudExtra + 4, from the header values as they are now.
inline int32_t LongitudRegistro(const Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    if (p.NumColumnas != p.ColumnasConvertidas || p.LongitudExtra != p.ExtraConvertida) ConvierteCuentas(p);
    return p.LongitudEntera;
}
// NumColumnas as a whole number.
inline int32_t NumColumnasEntero(const Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    if (p.NumColumnas != p.ColumnasConvertidas || p.LongitudExtra != p.ExtraConvertida) ConvierteCuentas(p);
    return p.ColumnasEnteras;
}

// The current record: read in place from the data file's window while a walk
// over the cases runs, else RegistroActual.
inline std::string_view RegistroEnCurso(const Sesion& s) {
    const EstadoProyecto& p = s.Proyecto;
    if (p.RegistroEnVentana) return {p.RegistroEnVentana, static_cast<size_t>(LongitudRegistro(s))};
    return p.RegistroActual;
}

// Makes n the current case: RegistroActual holds record n, or blanks when n is
// past the last case. n below 1 is an error.
void LeeRegistro(Sesion& s, int32_t n);
// Writes RegistroActual as record n (NumCasos + 1 appends; the caller raises NumCasos).
void GrabaRegistro(Sesion& s, int32_t n);
// Reads record CasoActual again, without range check (past the end of the file: blanks).
void LeeRegistroActual(Sesion& s);
// Writes RegistroActual back as record CasoActual.
void GrabaRegistroActual(Sesion& s);

// The column that a column is read from under the current rotation: itself when
// RotacionActual is 1 or the column is not rotated; a negative number when the
// rotation has no column for its slot (read as an empty field).
int16_t ColumnaRotada(const Sesion& s, int16_t columna);

// `largo` characters of RegistroActual from the (rotated) column on; shortened at
// the record end. A rotation without a column for this slot gives blanks.
std::string LeeCampo(Sesion& s, int16_t columna, int16_t largo);
// The text of the field that starts at the (rotated) column, LongitudColumna wide.
// A column outside 1..NumColumnas (before or after the mapping) shows and leaves
// "<column> Columna fuera de rango" in MensajeError and gives "".
std::string TextoColumna(Sesion& s, int16_t columna);
// The four weight bytes of record n, read from the data file, as a 4-byte real.
float LeePeso(Sesion& s, int32_t n);
// The weight of a record held in memory (its first four bytes).
float PesoDeRegistro(const char* registro);
// Writes a 4-byte real as the weight bytes of record n, and nothing else of the record.
void GrabaPeso(Sesion& s, int32_t n, float peso);

// Rewrites the data file for `columnas` columns per record (1 to 32000): weight,
// the first min(old, new) columns and the extra zone of every case are kept, new
// columns are blank (records past the header's count alike, as
// ReescribeRegistrosAparte says). The new file is written beside the data file and committed
// with the header (NumColumnas at position 134, and ColumnaIdentificador = 1 at
// 142 when it no longer fits) so that an interruption leaves the old project or
// the new one. Throws on failure.
void CambiaLongitudRegistro(Sesion& s, int16_t columnas);

// A new file beside the data file under a hidden name, of `casos` records that
// `registro` appends to the block one by one (k from 1), followed by the bytes of
// the data file from offset `cola` to its end, as they are (none when `cola` is
// past it); written a block at a time, flushed, with the data file's
// permissions. Returns its path; throws on failure (then nothing is left behind).
fs::path EscribeRegistrosAparte(Sesion& s, int32_t casos,
                                const std::function<void(int32_t k, std::string& bloque)>& registro, uint64_t cola);

// The offset of the data file where the records the header counts end.
uint64_t FinDeLosCasos(const Sesion& s);

// Appends `n` records after the counted ones (records NumCasos + 1 on), each one
// made by `llena`(k, record) from a blank record with a blank weight (k from 0),
// flushes them and only then raises the count, so that the count never takes in
// a record that is not whole on disk. The file takes its new length in one call
// before any record is written: an interruption at any point leaves the old
// count over whole records past it (as the open accepts them), or the new
// count. A failure puts the file back as it was, leaves the count, and throws;
// when the count cannot be put back either, it throws CambioPendiente, whose
// text says that the project may hold either count and to open it again (its
// files are then closed). A data file that holds anything past its count keeps
// it after the new records, byte for byte: the cases are then rewritten beside
// it and committed with the count as one change (records/cambio_proyecto.h),
// which throws CambioPendiente when it failed after it was decided.
void AgregaRegistros(Sesion& s, int32_t n, const std::function<void(int32_t k, std::string& registro)>& llena);

// Records of counted cases rewritten in place, as one change: each record given
// is kept aside (records/escrituras_aparte.h) and Confirma writes them all
// through the journal (records/cambio_proyecto.h), so that an interruption at
// any point leaves every one of them old or every one new. Nothing reaches the
// data file before Confirma; what is given and not confirmed is dropped.
class RegistrosEnSitio {
public:
    explicit RegistrosEnSitio(Sesion& s);
    // Keeps `registro` (cut or blank-padded to the record length) as the new
    // record of case `caso` (1 to NumCasos). Throws on failure.
    void Graba(int32_t caso, std::string_view registro);
    bool Vacio() const { return escrituras_.Vacio(); }
    // Writes them, as ConfirmaCambioProyecto (which it throws as); nothing when
    // none was given. `descripcion` names the change in the open's message.
    void Confirma(const std::string& descripcion);

private:
    Sesion& s_;
    EscriturasAparte escrituras_;
};

// What a data file may hold past the records its header counts (`sobra` bytes,
// records of `largo` bytes): whole records (left by a count that was lowered,
// or appended before a crash could count them) or the start of one (a case cut
// off before it was counted).
bool ColaDeDatosValida(uint64_t sobra, uint64_t largo);

// "" when the records past the header's count can take a change to records of
// `columnas` columns (whole ones take it as the cases do; a last one cut off
// stays as it is, which it cannot when it would no longer be the start of a
// record); else why the change is refused.
std::string RechazoColaDeRegistros(Sesion& s, int32_t columnas);

// The data file rewritten beside itself under a hidden name, for `columnas`
// columns per record, the old columns starting `desplazamiento` columns further
// right (the columns before them blank, those past the new count cut), weight
// and extra zone kept; `ajusta`, when given, then changes the new record of
// each case (its number, the whole record). Whole records past the header's
// count get the same new layout (not `ajusta`); a last record cut off stays as
// it is. Flushed. Returns its path; throws on failure (then nothing is left
// behind), or with RechazoColaDeRegistros's text before anything is written.
fs::path ReescribeRegistrosAparte(Sesion& s, int32_t columnas, int32_t desplazamiento,
                                  const std::function<void(int32_t caso, std::string& registro)>& ajusta = {});

// The most cases a project can have: the header counts them in a 4-byte real,
// which holds every whole number only up to this one.
inline constexpr int32_t MaximoCasos = 16777216;
// The most columns of a record.
inline constexpr int32_t MaximoColumnas = 32000;

// "" when `casos` can be the header's count, else why not.
std::string RechazoNumCasos(double casos);

// Sets NumCasos and writes it at header position 130, for the routines that add
// or remove cases. A count past MaximoCasos (the header would round it) or not a
// whole number from 0 is refused: false, MensajeError says why, nothing changes.
bool FijaNumCasos(Sesion& s, double casos);

// The four bytes of a header field (little-endian).
std::string BytesEnteroCabecera(int32_t valor);
std::string BytesRealCabecera(float valor);

// Header fields written at a 1-based position of handle 1.
void GrabaRealCabecera(Sesion& s, int32_t posicion, float valor);
void GrabaEnteroCabecera(Sesion& s, int32_t posicion, int32_t valor);
void GrabaTextoCabecera(Sesion& s, int32_t posicion, std::string_view texto);

// Positions and widths of the header fields.
inline constexpr int32_t PosTitulo = 1, AnchoTitulo = 79;
inline constexpr int32_t PosMarcaWin = 127;
inline constexpr int32_t PosNumCasos = 130;
inline constexpr int32_t PosNumColumnas = 134;
inline constexpr int32_t PosLongitudExtra = 138;
inline constexpr int32_t PosColumnaIdentificador = 142;
inline constexpr int32_t PosVersion = 146, AnchoVersion = 30;
inline constexpr int32_t PosSelloDatos = 181;
inline constexpr int32_t PosSelloEstructura = 185;
inline constexpr int32_t LargoCabeceraNueva = 175;

// A text blank-padded (or cut) to a width.
std::string RellenaTexto(std::string_view texto, size_t ancho);
// The version field: "Versión " and the version, padded to 30 characters.
std::string CampoVersion(std::string_view version);
// The 175 bytes of a new project's header for a program of that version.
std::string CabeceraNueva(std::string_view versionPrograma);
// Writes a new header at the start of a file (created when missing; bytes past
// position 175 stay). Returns "" or the text of the failure.
std::string GrabaCabeceraNueva(const fs::path& ruta, std::string_view versionPrograma);

} // namespace orva
