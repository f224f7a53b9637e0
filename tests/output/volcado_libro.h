// Reads a workbook the output wrote with openpyxl (an outside reader) and gives
// what it holds as "key=value" lines: per sheet its cells (type and value), merges,
// fills, letter colours, bold cells, borders, row heights, page breaks, print
// titles, paper, orientation, scale, margins, header and footer, and links.
#pragma once

#include <map>
#include <string>

#include "platform/openpyxl.h"

namespace orva::prueba {

// A Python script opens a workbook and prints one line per fact, and a C++ wrapper runs it and
// hands the result back as a map that tests query by key. Cell keys read "Sheet!D1", with a suffix
// such as ".negrita" for a format, while sheet-wide keys read "Sheet.merges". Values carry their
// Python type, so a number 3 gives "int:3" and a text "3" gives "str:3". Empty cells and most
// absent formats print nothing, so their keys are missing. esc doubles backslashes before it turns
// line breaks into "\n"; the other order would double the backslash it had just added.
inline const char* const kVolcadoLibro = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def esc(v):
    return str(v).replace('\\', '\\\\').replace('\n', '\\n')
print('hojas=' + ','.join(wb.sheetnames))
for ws in wb.worksheets:
    t = ws.title
    print(t + '.merges=' + ' '.join(sorted(str(r) for r in ws.merged_cells.ranges)))
    for row in ws.iter_rows():
        for c in row:
            k = t + '!' + c.coordinate
            if c.value is not None:
                print(k + '=' + type(c.value).__name__ + ':' + esc(c.value))
            if c.fill is not None and c.fill.fill_type == 'solid':
                print(k + '.fondo=' + str(c.fill.fgColor.rgb))
            if c.data_type == 'f':
                print(k + '.formula=1')
            if c.font is not None and c.font.color is not None and c.font.color.type == 'rgb' and c.font.color.rgb != 'FF000000':
                print(k + '.letra=' + str(c.font.color.rgb))
            if c.font is not None and c.font.b:
                print(k + '.negrita=1')
            b = c.border
            for lado in ('left', 'right', 'top', 'bottom'):
                e = getattr(b, lado)
                if e is not None and e.style is not None:
                    col = e.color.rgb if e.color is not None and e.color.type == 'rgb' else ''
                    print(k + '.borde_' + lado + '=' + e.style + ('/' + str(col) if col else ''))
            if c.alignment is not None and c.alignment.indent:
                print(k + '.sangria=' + str(int(c.alignment.indent)))
            if c.hyperlink is not None:
                print(k + '.vinculo=' + str(c.hyperlink.location))
    for r, d in sorted(ws.row_dimensions.items()):
        if d.height is not None:
            print(t + '.alto' + str(r) + '=' + str(d.height))
    for l, d in ws.column_dimensions.items():
        if d.width is not None:
            print(t + '.ancho' + l + '=' + str(round(d.width, 2)))
    print(t + '.saltos=' + ','.join(str(b.id) for b in ws.row_breaks.brk))
    print(t + '.titulos=' + str(ws.print_title_rows) + ';' + str(ws.print_title_cols))
    ps = ws.page_setup
    print(t + '.papel=' + str(ps.paperSize))
    print(t + '.orientacion=' + str(ps.orientation))
    print(t + '.escala=' + str(ps.scale))
    print(t + '.orden=' + str(ps.pageOrder))
    m = ws.page_margins
    print(t + '.margenes=' + ','.join('%.2f' % (getattr(m, x) * 2.54) for x in ('left', 'right', 'top', 'bottom', 'header', 'footer')))
    print(t + '.cuadricula=' + str(ws.print_options.gridLines))
    print(t + '.encabezado=' + esc(ws.oddHeader.center.text))
    print(t + '.pie=' + esc(ws.oddFooter.right.text))
    print(t + '.zoom=' + str(ws.sheet_view.zoomScale))
)PY";

// Look up a key with count when it may be absent, since at throws for an empty cell. Formulas come
// back as their text, not their result, because the workbook is loaded without data_only;
// ".formula=1" tells them from plain text. Margins are converted from inches to centimetres with
// two decimals, so 0.5 gives "1.27".
inline std::map<std::string, std::string> VuelcaLibro(const std::filesystem::path& ruta) {
    // The path is the script's only argument, which it reads as sys.argv[1].
    return CorrePython(kVolcadoLibro, {ruta.native()});
}

} // namespace orva::prueba
