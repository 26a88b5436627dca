#!/usr/bin/python3
# Writes formula_cells.xlsx by hand: the forms a formula cell takes in the package, with and without
# a stored result (no value, an empty value, a shared formula's cells, an empty text computed).
# Run it from this folder after changing the cells; the workbook is checked in.
import zipfile

CELLS = [
    '<c r="A1" t="inlineStr"><is><t>数量</t></is></c><c r="B1" t="inlineStr"><is><t>备注</t></is></c>',
    '<c r="A2"><f>12*3</f></c><c r="B2" t="str"><f>IF(A3&gt;100,"大批","")</f><v></v></c>',
    '<c r="A3"><f t="shared" ref="A3:A4" si="0">12*4</f><v></v></c><c r="B3"><f>1+1</f><v>2</v></c>',
    '<c r="A4"><f t="shared" si="0"/></c><c r="B4" t="str"><f>"现货"</f><v>现货</v></c>',
]
sheet = ('<?xml version="1.0" encoding="UTF-8"?>'
         '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>%s</sheetData>'
         '</worksheet>' % "".join('<row r="%d">%s</row>' % (n, c) for n, c in enumerate(CELLS, start=1)))
workbook = ('<?xml version="1.0" encoding="UTF-8"?>'
            '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
            ' xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheets><sheet name="计划" sheetId="1" r:id="rId1"/></sheets></workbook>')
rels = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"'
        ' Target="worksheets/sheet1.xml"/></Relationships>')
package_rels = ('<?xml version="1.0" encoding="UTF-8"?>'
                '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
                'officeDocument" Target="xl/workbook.xml"/></Relationships>')

with zipfile.ZipFile("formula_cells.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in [("_rels/.rels", package_rels), ("xl/workbook.xml", workbook),
                       ("xl/_rels/workbook.xml.rels", rels), ("xl/worksheets/sheet1.xml", sheet)]:
        info = zipfile.ZipInfo(name, date_time=(2026, 12, 14, 0, 0, 0))
        info.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(info, text)
