#!/usr/bin/python3
"""A file's own helpers never share a name with a routine a header declares.

The core and the windows are compiled several files to a unit, and a file's own
helper (in an unnamed namespace, or `static`) then stands beside the routines of
the project in the same namespace for every file after it in the unit. A call
there of the project's routine by its bare name also finds the helper, and
overload resolution silently picks whichever of the two fits the arguments
better (a helper taking `const std::string&` beats a routine taking
`std::string_view` for a `std::string`). Which files share a unit changes as
files are added, so no name is left to chance: this check fails, naming the
file and line of each helper whose name a header of src/ gives a routine.

What counts as "a routine a header declares": a function (or function template)
declared at namespace scope in a header of src/, in any named namespace, with
its bare name. Members are left out: a call of a member is written through its
object or its class, and a bare call inside a member function finds the class's
members first and stops there, so a free helper is never chosen in a member's
place, nor a member in a helper's. Operators are left out too (they are found
by their operands' types, and a helper operator is for a type of the file's
own). Types and variables are left out: a helper of a type's or a variable's
name does not compile when both are in reach, which is no silent choice.

C++ is read as far as this needs, not parsed: comments, literals and
preprocessor lines are set aside; namespaces are followed; the bodies of
classes, functions and initializers are skipped by their braces; a statement at
namespace scope declares a function when a name is followed by its parameters
(no `=` before them) and the parameters are followed by what may end a
declarator (`;`, a body, `const`, `noexcept`, `->`, `= delete`, ...).

Usage: homonimos.py <src folder>
"""
import bisect
import os
import re
import sys

TOKEN = re.compile(r'''
    (?P<com>//[^\n]*|/\*.*?\*/)
  | (?P<pp>^[ \t]*\#(?:\\\n|/\*.*?\*/|[^\n])*)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s"]{0,16})\(.*?\)(?P=delim)")
  | (?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])+')
  | (?P<num>\.?[0-9](?:[eEpP][+-]|[0-9A-Za-z_.'])*)
  | (?P<id>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<op>::|->|\.\.\.|&&|\|\||[{}()\[\];:,<>=&*~!?.+\-/%^|\#@$\\])
''', re.X | re.S | re.M)

# Names that stand before a parenthesis without naming a function declared there.
NO_NOMBRE = {
    'if', 'while', 'for', 'switch', 'return', 'sizeof', 'decltype', 'alignof', 'alignas',
    'noexcept', 'static_assert', 'requires', 'throw', 'new', 'delete', 'catch', 'typeid',
    'co_return', 'co_await', 'co_yield', 'operator', 'void', 'bool', 'char', 'int', 'long',
    'short', 'float', 'double', 'unsigned', 'signed', 'auto', 'explicit', '__attribute__',
    '__declspec', 'asm', '__asm__', 'template', 'typename', 'const', 'volatile',
    'const_cast', 'static_cast', 'dynamic_cast', 'reinterpret_cast', 'using', 'namespace',
}
CLASES = {'class', 'struct', 'union', 'enum'}
# What may follow a function's parameters in its declaration.
TRAS_PARAMETROS = {'const', 'volatile', 'noexcept', 'override', 'final', '&', '&&', '->', '=',
                   'requires', 'try', ':', '[', '__attribute__', 'throw'}
MACRO = re.compile(r'[A-Z][A-Z0-9_]*$')


class Token:
    __slots__ = ('tipo', 'texto', 'linea')

    def __init__(self, tipo, texto, linea):
        self.tipo, self.texto, self.linea = tipo, texto, linea


def Tokeniza(texto):
    saltos = [i for i, c in enumerate(texto) if c == '\n']
    tokens = []
    for m in TOKEN.finditer(texto):
        tipo = m.lastgroup
        if tipo in ('com', 'pp'):
            continue
        if tipo in ('raw', 'str', 'chr', 'num'):
            t = '""'
        else:
            t = m.group()
        tokens.append(Token(tipo, t, bisect.bisect_left(saltos, m.start()) + 1))
    return tokens


def Cierre(tokens, i):
    """The index of the token that closes the bracket at `i`."""
    abre = tokens[i].texto
    cierra = {'{': '}', '(': ')', '[': ']'}[abre]
    nivel = 0
    for j in range(i, len(tokens)):
        t = tokens[j].texto
        if t == abre:
            nivel += 1
        elif t == cierra:
            nivel -= 1
            if nivel == 0:
                return j
    return len(tokens) - 1


def SinMacros(sentencia):
    """A statement without the macros called before it at namespace scope
    without a semicolon of their own (Q_DECLARE_METATYPE(...))."""
    while len(sentencia) >= 2 and sentencia[0].tipo == 'id' and MACRO.match(sentencia[0].texto) \
            and sentencia[1].texto == '(':
        sentencia = sentencia[Cierre(sentencia, 1) + 1:]
    return sentencia


def Funcion(sentencia):
    """The token naming the function a statement at namespace scope declares,
    with whether the name is qualified and the index past its parameters; None
    when it declares none."""
    sentencia = SinMacros(sentencia)
    if not sentencia:
        return None
    inicio = sentencia[0].texto
    if inicio in ('using', 'typedef', 'static_assert', 'friend', 'namespace', 'export'):
        return None
    angulo = 0
    i = 0
    n = len(sentencia)
    while i < n:
        t = sentencia[i].texto
        if t == '<':
            # Brackets of a template (a comparison has no place before the parameters).
            angulo += 1
        elif t == '>' and angulo:
            angulo -= 1
        elif t in ('(', '[') and angulo:
            i = Cierre(sentencia, i)
        elif angulo:
            pass
        elif t == '=' or t in CLASES or t == '{}':
            return None
        elif t == '[':
            i = Cierre(sentencia, i)   # an attribute [[...]]
        elif t == '(':
            if i == 0:
                return None
            previo = sentencia[i - 1]
            if previo.tipo != 'id' or previo.texto in NO_NOMBRE or (
                    i >= 2 and sentencia[i - 2].texto == 'operator'):
                if previo.texto in ('decltype', 'alignas', '__attribute__', 'noexcept', '__declspec'):
                    i = Cierre(sentencia, i) + 1
                    continue
                return None
            cierre = Cierre(sentencia, i)
            dentro = sentencia[i + 1:cierre]
            # `T (*p)(...)`, or a variable made from values: no parameters.
            if dentro and (dentro[0].texto in ('*', '&', '^', '-', '{}') or dentro[0].tipo in (
                    'str', 'raw', 'chr', 'num')):
                return None
            tras = sentencia[cierre + 1] if cierre + 1 < n else None
            if tras is not None and tras.texto not in TRAS_PARAMETROS and tras.texto != '{}':
                return None
            calificado = i >= 2 and sentencia[i - 2].texto == '::'
            return previo, calificado, cierre + 1
        i += 1
    return None


def Lee(ruta):
    """The functions declared at namespace scope in a file: (name, line,
    qualified, own), `own` when the declaration is in an unnamed namespace or
    is `static`."""
    with open(ruta, encoding='utf-8', errors='replace') as f:
        tokens = Tokeniza(f.read())
    hallados = []
    pila = []          # True for an unnamed namespace
    sentencia = []
    n = len(tokens)
    i = 0

    def Cierra(sentencia):
        sentencia = SinMacros(sentencia)
        f = Funcion(sentencia)
        if f:
            nombre, calificado, _ = f
            propio = any(pila) or any(t.texto == 'static' for t in sentencia[:sentencia.index(nombre)])
            hallados.append((nombre.texto, nombre.linea, calificado, propio))

    while i < n:
        t = tokens[i]
        x = t.texto
        if x == '}':
            if pila:
                pila.pop()
            sentencia = []
        elif x == ';':
            Cierra(sentencia)
            sentencia = []
        elif x in ('(', '['):
            # Braces within parentheses (a default argument T{}) open no body.
            j = Cierre(tokens, i)
            sentencia.extend(tokens[i:j + 1])
            i = j
        elif x == '{':
            sentencia = SinMacros(sentencia)
            textos = [s.texto for s in sentencia]
            if 'namespace' in textos and textos[0] in ('namespace', 'inline'):
                pila.append(not any(s.tipo == 'id' for s in sentencia[textos.index('namespace') + 1:]))
                sentencia = []
            elif textos[:1] == ['extern'] and len(sentencia) == 2 and sentencia[1].tipo == 'str':
                pila.append(False)
                sentencia = []
            else:
                j = Cierre(tokens, i)
                f = Funcion(sentencia)
                if f:
                    # A constructor's initializers may be braces: the body follows a ) or a }.
                    inicializador = ':' in [s.texto for s in sentencia[f[2]:]] and (
                        sentencia[-1].tipo == 'id' or sentencia[-1].texto == '>')
                    if not inicializador:
                        Cierra(sentencia)
                        sentencia = []
                        i = j + 1
                        continue
                sentencia.append(Token('op', '{}', t.linea))
                i = j
        else:
            sentencia.append(t)
        i += 1
    return hallados


def Fuentes(src):
    for raiz, carpetas, archivos in os.walk(src):
        carpetas.sort()
        for a in sorted(archivos):
            yield os.path.join(raiz, a)


def main():
    if len(sys.argv) != 2:
        print('usage: homonimos.py <src folder>', file=sys.stderr)
        return 2
    src = sys.argv[1]
    cabeceras = ('.h', '.hh', '.hpp', '.hxx', '.inc', '.inl', '.ipp', '.tcc')
    fuentes = ('.cpp', '.cc', '.cxx', '.c', '.C', '.c++', '.cp')
    declarados = {}   # name -> the first header line that declares it
    propios = []
    for ruta in Fuentes(src):
        nombre = os.path.relpath(ruta, os.path.dirname(os.path.abspath(src)))
        if ruta.endswith(cabeceras):
            for funcion, linea, calificado, _ in Lee(ruta):
                if not calificado:
                    declarados.setdefault(funcion, f'{nombre}:{linea}')
        elif ruta.endswith(fuentes):
            for funcion, linea, calificado, propio in Lee(ruta):
                if propio and not calificado:
                    propios.append((nombre, linea, funcion))
    falla = 0
    for nombre, linea, funcion in propios:
        if funcion in declarados:
            print(f'{nombre}:{linea}: {funcion}, a helper of this file\'s own, shares its name with the routine '
                  f'{declarados[funcion]} declares: give it a name of its own')
            falla = 1
    return falla


if __name__ == '__main__':
    sys.exit(main())
