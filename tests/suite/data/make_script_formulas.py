#!/usr/bin/python3
# Writes script_formulas.xls as a script writes a plan sheet (Debian package python3-xlwt): its
# formulas carry no computed result, since no spreadsheet program ever opened the workbook. Run it
# from this folder; the workbook is checked in.
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("计划")
for col, caption in enumerate(["存货编码", "存货名称", "数量", "备注"]):
    sheet.write(0, col, caption)
sheet.write(1, 0, "0101001000001")
sheet.write(1, 1, "六角头螺栓M12×50全螺纹")
sheet.write(1, 2, xlwt.Formula("12*3"))
sheet.write(1, 3, xlwt.Formula('IF(C2>100;"大批";"")'))
sheet.write(2, 0, "0101001000002")
sheet.write(2, 1, "平垫圈GB/T97.1-12")
sheet.write(2, 2, xlwt.Formula("C2*2"))
sheet.write(2, 3, "现货")
book.save("script_formulas.xls")
