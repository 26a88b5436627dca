#!/usr/bin/python3
# Writes sample.xls, the old binary workbook the reader's test reads (Debian package
# python3-xlwt). Run it from this folder after changing the rows; the workbook is checked in.
import datetime
import xlwt

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("导入")
date = xlwt.easyxf(num_format_str="yyyy-mm-dd")
# Row 0 and column 0 stay empty: the used range starts at B2.
for col, caption in enumerate(["存货分类", "存货名称", "单位", "数量", "需求日期"], start=1):
    sheet.write(1, col, caption)
sheet.write(2, 1, "0201")
sheet.write(2, 2, "平垫圈")
sheet.write(2, 3, "个")
sheet.write(2, 4, 200)
sheet.write(3, 1, "0202")
sheet.write(3, 2, "防护眼镜")
sheet.write(3, 3, "副")
sheet.write(3, 4, 12.5)
sheet.write(3, 5, datetime.date(2026, 12, 14), date)
book.save("sample.xls")
