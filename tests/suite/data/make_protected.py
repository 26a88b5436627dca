#!/usr/bin/python3
# Saves calc_protected.fods with the password "plan" as calc_protected.xls through LibreOffice Calc
# itself (Debian packages libreoffice-calc and python3-uno): a workbook a person protected in the
# spreadsheet program. Run it from this folder; the workbook is checked in.
import os
import subprocess
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


office = subprocess.Popen(["soffice", "--headless", "--norestore",
                           "--accept=socket,host=localhost,port=2083;urp;"])
try:
    resolver = uno.getComponentContext().ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", uno.getComponentContext())
    for _ in range(60):
        try:
            context = resolver.resolve("uno:socket,host=localhost,port=2083;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(1)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    here = uno.systemPathToFileUrl(os.getcwd())
    doc = desktop.loadComponentFromURL(here + "/calc_protected.fods", "_blank", 0, (prop("Hidden", True),))
    doc.storeToURL(here + "/calc_protected.xls", (prop("FilterName", "MS Excel 97"), prop("Password", "plan")))
    doc.close(True)
finally:
    office.terminate()
