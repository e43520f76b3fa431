#!/usr/bin/env python3
"""Writes output/pdf_font_metrics.cpp: the advance widths and tight glyph boxes of Helvetica and
Helvetica-Bold for every WinAnsiEncoding code, read from the AFM files of Nimbus Sans (Debian's
fonts-urw-base35), whose metrics are Helvetica's.

Usage: tools/make_pdf_font_metrics.py [AFM_FOLDER] > output/pdf_font_metrics.cpp
       (AFM_FOLDER defaults to /usr/share/fonts/type1/urw-base35)
"""
import os
import sys

# The glyph of each WinAnsiEncoding code; None where the encoding has none.
ASCII = ("space exclam quotedbl numbersign dollar percent ampersand quotesingle parenleft "
         "parenright asterisk plus comma hyphen period slash zero one two three four five six "
         "seven eight nine colon semicolon less equal greater question at A B C D E F G H I J K "
         "L M N O P Q R S T U V W X Y Z bracketleft backslash bracketright asciicircum "
         "underscore grave a b c d e f g h i j k l m n o p q r s t u v w x y z braceleft bar "
         "braceright asciitilde").split()
EXTRAS = ("Euro - quotesinglbase florin quotedblbase ellipsis dagger daggerdbl circumflex "
          "perthousand Scaron guilsinglleft OE - Zcaron - - quoteleft quoteright quotedblleft "
          "quotedblright bullet endash emdash tilde trademark scaron guilsinglright oe - zcaron "
          "Ydieresis").split()
LATIN1 = ("space exclamdown cent sterling currency yen brokenbar section dieresis copyright "
          "ordfeminine guillemotleft logicalnot hyphen registered macron degree plusminus "
          "twosuperior threesuperior acute mu paragraph periodcentered cedilla onesuperior "
          "ordmasculine guillemotright onequarter onehalf threequarters questiondown Agrave "
          "Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute Ecircumflex "
          "Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex "
          "Otilde Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn "
          "germandbls agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave "
          "eacute ecircumflex edieresis igrave iacute icircumflex idieresis eth ntilde ograve "
          "oacute ocircumflex otilde odieresis divide oslash ugrave uacute ucircumflex "
          "udieresis yacute thorn ydieresis").split()
assert len(ASCII) == 95 and len(EXTRAS) == 32 and len(LATIN1) == 96

WIN_ANSI = [None] * 256
for offset, names in ((32, ASCII), (128, EXTRAS), (160, LATIN1)):
    for k, name in enumerate(names):
        WIN_ANSI[offset + k] = None if name == "-" else name


def read_afm(path):
    """The font's CapHeight and, by glyph name, (width, (left, bottom, right, top))."""
    glyphs = {}
    cap_height = 0
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            if line.startswith("CapHeight "):
                cap_height = int(float(line.split()[1]))
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if words:
                    fields[words[0]] = words[1:]
            box = tuple(int(float(v)) for v in fields["B"])
            glyphs[fields["N"][0]] = (int(float(fields["WX"][0])), box)
    return cap_height, glyphs


def table(name, path):
    cap_height, glyphs = read_afm(path)
    # Nimbus Sans gives no Ascender and Descender; Helvetica's are the top of "d" and the
    # bottom of "p".
    ascender = glyphs["d"][1][3]
    descender = glyphs["p"][1][1]
    widths, boxes = [], []
    for glyph in WIN_ANSI:
        if glyph is None:
            widths.append(0)
            boxes.append((0, 0, 0, 0))
            continue
        width, box = glyphs[glyph]
        widths.append(width)
        boxes.append(box)
    out = [f"const PdfFontMetrics {name} = {{", f"    {ascender}, {descender}, {cap_height},", "    {{"]
    for row in range(0, 256, 16):
        out.append("        " + ", ".join(str(w) for w in widths[row:row + 16]) + ",")
    out.append("    }},")
    out.append("    {{")
    for row in range(0, 256, 4):
        out.append("        " + " ".join("{%d, %d, %d, %d}," % b for b in boxes[row:row + 4]))
    out.append("    }},")
    out.append("};")
    return "\n".join(out)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/fonts/type1/urw-base35"
    print("// Made by tools/make_pdf_font_metrics.py from the AFM files of Nimbus Sans; do not edit.")
    print('#include "output/pdf_font_metrics.h"\n')
    print("namespace tessaro {\n")
    print("// clang-format off")
    print(table("kHelveticaMetrics", os.path.join(folder, "NimbusSans-Regular.afm")))
    print()
    print(table("kHelveticaBoldMetrics", os.path.join(folder, "NimbusSans-Bold.afm")))
    print("// clang-format on\n")
    print("}  // namespace tessaro")


main()
