#!/usr/bin/python3
# Writes minimal_formats.xlsx, a workbook of the smallest parts a reader needs, written by hand:
# column A names the format, column B holds a number in it. Run it from this folder after
# changing the rows; the workbook is checked in.
import zipfile
from xml.sax.saxutils import escape, quoteattr

# (label, format code or built-in id, value)
ROWS = [
    ("GENERAL", "GENERAL", "500"),
    ("general", "general", "6205"),
    ("exponent", "0.00E+00", "1500"),
    ("red", "[Red]0.00", "-12.5"),
    ("pieces", '"pcs "0', "36"),
    ("text", "@", "6205"),
    ("fraction", "# ??/??", "0.75"),
    ("percent", "0.0%", "0.125"),
    ("locale date", '[$-804]yyyy"年"m"月"d"日"', "46376"),
    ("am/pm", "h:mm AM/PM", "0.75"),
    ("elapsed minutes", "[mm]:ss", "0.0625"),
    ("built-in 46", 46, "1.5"),
    ("built-in 14", 14, "46376"),
]

custom = {}
for _, fmt, _ in ROWS:
    if isinstance(fmt, str) and fmt not in custom:
        custom[fmt] = 164 + len(custom)
ids = [fmt if isinstance(fmt, int) else custom[fmt] for _, fmt, _ in ROWS]

styles = ('<?xml version="1.0" encoding="UTF-8"?>'
          '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
          '<numFmts count="%d">%s</numFmts><cellXfs count="%d"><xf numFmtId="0"/>%s</cellXfs></styleSheet>' % (
              len(custom), "".join('<numFmt numFmtId="%d" formatCode=%s/>' % (i, quoteattr(f)) for f, i in custom.items()),
              len(ids) + 1, "".join('<xf numFmtId="%d"/>' % i for i in ids)))
rows = "".join(
    '<row r="%d"><c r="A%d" t="inlineStr"><is><t>%s</t></is></c><c r="B%d" s="%d"><v>%s</v></c></row>' % (
        n, n, escape(label), n, n, value) for n, (label, _, value) in enumerate(ROWS, start=1))
sheet = ('<?xml version="1.0" encoding="UTF-8"?>'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%s</sheetData>'
         '</worksheet>' % rows)
workbook = ('<?xml version="1.0" encoding="UTF-8"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
            ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="formats" sheetId="1" r:id="rId1"/></sheets></workbook>')
rels = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
        ' Target="worksheets/sheet1.xml"/></Relationships>')

types = ('<?xml version="1.0" encoding="UTF-8"?>'
         '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/xl/workbook.xml"'
         ' ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
         '<Override PartName="/xl/worksheets/sheet1.xml"'
         ' ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
         '<Override PartName="/xl/styles.xml"'
         ' ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>')
package_rels = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                'officeDocument" Target="xl/workbook.xml"/></Relationships>')

with zipfile.ZipFile("minimal_formats.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in [("[Content_Types].xml", types), ("_rels/.rels", package_rels), ("xl/workbook.xml", workbook), ("xl/_rels/workbook.xml.rels", rels),
                       ("xl/styles.xml", styles), ("xl/worksheets/sheet1.xml", sheet)]:
        info = zipfile.ZipInfo(name, date_time=(2026, 12, 14, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, text)
