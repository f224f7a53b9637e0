// The main window: the nine syntax boxes, the four grids, the button rows, the
// menu bar and the status bar. It holds widgets and handlers; the process table,
// the menus per mode and the geometry are core routines that it applies.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QTextDocument;
class QWidget;

namespace orva {

struct Sesion;
struct EstadoMenus;
struct Disposicion;
class frmDatos;
class Form2;
class frmGuardarProyecto;
class frmMostrarEtiquetas;
class frmTablaPropiedades;

// What the style may keep of the controls it drew (Qt's pixmap cache), in KB.
inline constexpr int kCacheDibujosKB = 1024;

class form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit form1(Sesion& sesion, QWidget* parent = nullptr);

    // Start-up; false when the program must end at once.
    bool Form_Load();
    // Lays the window out for the current mode (also called by the engine through its hook).
    void Form_Resize();
    // SALIR: true when the program ends.
    bool MnuSalir_Click();
    // MÓDULO > Datos: the data editor opens at the column named at the caret.
    void IrADatos();
    // Shows the data editor, noting in its MePadre where it returns to.
    void MuestraEditorDatos(int16_t padre);

    // The syntax box `caja` (1 Text1, 2 RText2, 3..9 Text3..Text9); nullptr otherwise.
    QWidget* TextBox(int caja) const;
    QAction* Accion(const std::string& nombre) const;
    QTableWidget* Grilla(int numero) const;   // Fg3 .. Fg6

    // The table grid's mouse handler: the left button spreads the user's layout.
    void Fg3_MouseDown(Qt::MouseButton boton);
    QMenu* Menu(const std::string& nombre) const;
    // Whether row `fila` of grid 4 (Fg4) or 5 (Fg5) is marked: drawn in the selection colours.
    bool FilaMarcada(int grilla, int fila) const;
    QLabel* Panel(int i) const { return (i >= 1 && i <= 4) ? paneles_[static_cast<size_t>(i)] : nullptr; }
    bool Terminado() const { return terminado_; }
    // True (with a beep) while a long run yields: no command of the window may run then.
    bool ProcesoOcupado() const;
    // The labels viewer (created at its first use, hidden until MÓDULO > Mostrar Estructura).
    frmMostrarEtiquetas* VisorEtiquetas();

    // Appearance, splitters and window placement (form1_opciones.cpp): the text
    // settings applied to the syntax boxes and the table grid, the modified flags kept.
    void AplicaAparienciaTexto();
    // The splitters' handles: 1 Image1 (vertical), 2 Image2 (horizontal).
    QWidget* Divisor(int numero) const;
    // The button help (form1_ayuda.cpp): the help at the first mention of the
    // button row `Tipo` ("" from its start); `Index` does not change it.
    void VerAyudaBotones(const std::string& Tipo, int16_t Index);

signals:
    // SALIR agreed: the program ends.
    void terminar();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // Building (form1_menus.cpp, form1_cajas.cpp, form1_disposicion.cpp).
    void ConstruyeMenus();
    void ConectaMenus();
    void ConstruyeCajas();
    void ConstruyeGrillas();
    void ConstruyeBotones();
    void ConstruyeBarraEstado();
    void PreparaControles();

    // Applying the core's decisions.
    void AplicaMenus(const EstadoMenus& e);
    void PonPanel(int i, const std::string& texto);

    // Syntax boxes <-> the session's model.
    QTextDocument* Documento(int caja) const;
    int CajaDe(const QObject* objeto) const;
    void CajaEditada(int caja);
    void SeleccionEditada(int caja);
    void MuestraCaja(int caja);

    // Tables (form1_tabla.cpp): the hooks of the table engine, the grids it fills.
    void ConectaTablas();
    // The data editor (form1_datos.cpp): the entry sequence's hook, MÓDULO > Datos.
    void ConectaDatos();
    void PintaCuadro();
    void PintaNavegacion();
    // The most characters (blanks of indentation too) that a row of the
    // navigation and topics grids can show: their font, the widest the desktop
    // lets a grid be.
    size_t CaracteresVisibles() const;
    void EligeFilaNavegacion();

    // Syntax aids, searches and the text viewer (form1_ayudas.cpp).
    void ConectaAyudas();
    QWidget* DuenoVisor();
    void MnuOpcionesBuscar_Click(int16_t Index, bool pregunta);
    void BuscaEnGrilla(int numero, int16_t Index);
    void MnuOpcionesBuscarTemas_Click();
    // Downloads (form1_red.cpp): the transfer window's hook and the proxy commands.
    void ConectaRed();
    // The project service (form1_orvared.cpp): ORVAred, ORVAred sin conexión, Restaurar Conexión Orvared.
    void ConectaOrvared();
    // PROYECTO > Actualizar Datos de ORVAweb (form1_datosweb.cpp).
    void ConectaDatosWeb();

    // Exports (form1_exportaciones.cpp): UTILITARIOS > Exportar and PROYECTO > Exportar Proyecto.
    void ConectaExportaciones();
    // Table output (form1_salida_tablas.cpp): Tabla > Excel, Power Point, Historial; Variables > Proceso.
    void ConectaSalidaTablas();
    // The project as a whole (form1_proyecto.cpp): PROYECTO, MÓDULO and table commands.
    void ConectaProyecto();
    void MnuProyectoLocal_Click();
    void MnuProyectoGuardar_Click();
    void MnuVariablesListas_Click();
    // The structure editor (form1_estructura.cpp): MÓDULO > Editar Estructura and the editor's hook.
    void ConectaEstructura();
    void EditaEstructura(int16_t padre);

    // Imports (form1_importaciones.cpp): new projects from a sheet or an SPSS file, the listings.
    void ConectaImportaciones();
    // The tablet-survey update (form1_tablets.cpp): Actualizar Datos de Tablets, Survey To Go.
    void ConectaTablets();

    // The labels viewer (form1_etiquetas.cpp): MÓDULO > Mostrar Estructura, its
    // place over the table grid, and the jumps to the editors.
    void ConectaEtiquetas();
    void MnuModuloMostrarEstructura_Click();
    void ColocaEtiquetas();

    // The table's options (form1_configuracion.cpp): Tabla > Configurar, the
    // properties panel, X<>Y and the edited variable's Varios items.
    void ConectaConfiguracion();

    // The table builder (form1_elementos.cpp): the grids Fg4 to Fg6 mirror the
    // core's rows and marks; the Elementos, Tabla and Variables commands.
    void ConectaElementos();
    void ConectaComandosElementos();
    void ConectaMenuElementos();
    // Fg4, the elements: the mouse and keys reach the core's marks.
    void ConectaFg4();
    bool AtiendeRatonFg4(QEvent* e);
    bool AtiendeTeclaFg4(QEvent* e);
    // Fg5, the navigation list: Ctrl+click marks, a plain click clears the marks,
    // the right button opens the Variables menu, Esc clears, a dragged range marks its rows.
    void ConectaFg5();
    bool AtiendeRatonFg5(QEvent* e);
    // Fg6, the topics.
    void ConectaFg6();
    void PreparaMenuElementos();
    void PintaElementos();
    void PintaMarcasNavegacion();
    void PintaTemas();
    void EligeTema();

    // Commands.
    void MnuArchivoAbrir_Click();
    void MnuArchivoGuardar_Click();
    void MnuArchivoNuevo_Click();
    void BotonPulsado(const std::string& destino);
    // A click on button `Index` of row `fila`: in the button-help mode the rows
    // BotVar, BotEle and BotGen show their help instead of running `destino`.
    void BotonBarra_Click(const std::string& fila, int16_t Index, const std::string& destino);
    // Wires a menu item to a command that runs unless a long run yields.
    void ConectaComando(const std::string& nombre, std::function<void()> funcion);
    void ConectaOpciones();
    void ConectaAyuda();
    void ColocaDivisores(const Disposicion& d, double anchoVentana);
    void SueltaDivisor(int numero, QPoint local);
    void MnuVentana_Click(int lado);
    void MuestraAyuda(bool novedades);

    Sesion& sesion_;
    std::array<QPointer<QWidget>, 10> cajas_{};
    QPointer<QTableWidget> Fg3_, Fg4_, Fg5_, Fg6_;
    QPointer<frmDatos> datos_;   // created at its first showing
    QPointer<Form2> form2_;                  // the project dialogs, kept between uses
    QPointer<frmGuardarProyecto> guardar_;
    QPointer<frmMostrarEtiquetas> etiquetas_;
    QPointer<frmTablaPropiedades> propiedades_;
    std::array<QLabel*, 5> paneles_{};
    std::map<std::string, QAction*> acciones_;
    std::map<std::string, QMenu*> menus_;
    std::set<QAction*> conComando_;   // items wired to a command: their shortcuts win over the boxes'
    std::map<std::string, std::vector<QPushButton*>> botones_;
    int filaPulsadaFg4_ = -1;   // where a Ctrl drag in Fg4 began
    QWidget* centro_ = nullptr;
    QWidget* Image1_ = nullptr;     // handles of the splitters, over the gaps between the panes
    QWidget* Image2_ = nullptr;
    QWidget* Picture1_ = nullptr;   // the bar shown while a splitter is dragged
    double anchoVentana_ = 0;       // outer width in twips at the last layout
    bool cargando_ = true;      // start-up runs: no layout until it ends
    bool poniendoTexto_ = false;
    bool terminado_ = false;
};

} // namespace orva
