// Rich text (RTF) read as plain text: the help and news files that the text
// viewer and the structure editor show are rich text, and the viewer shows text
// without formatting, as the rich-text box did when its formatting is ignored.
#pragma once

#include <string>
#include <string_view>

namespace orva {

// True when the bytes are a rich-text document ("{\rtf" at the start, after blanks).
bool EsRtf(std::string_view bytes);

// The plain text of a rich-text document, in Windows-1252 with CR LF line ends:
// paragraphs and line breaks become CR LF, tabs and table cells a TAB, "\'hh"
// the byte hh, "\u" characters their Windows-1252 form ('?' when it has none),
// the typographic words (\emdash, \lquote ...) their characters; font, colour and
// style tables, pictures, fields' instructions and every "{\*" destination are
// left out. A damaged document gives what could be read; it never fails.
std::string TextoDeRtf(std::string_view rtf);

} // namespace orva
