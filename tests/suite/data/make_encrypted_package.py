#!/usr/bin/python3
# Writes encrypted_package.xlsx: what an .xlsx protected by a password is, a compound file of the
# streams "EncryptionInfo" and "EncryptedPackage" in place of the package (the spreadsheet program
# of this machine saves no such file from a script). The streams hold no real key: the reader
# only has to know the file for what it is. Run it from this folder; the file is checked in.
import struct

SECTOR = 512
END, FREE, FAT = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD
# Streams of 4096 bytes or more lie in the file's own sectors, not in the small-stream area.
streams = [("EncryptionInfo", struct.pack("<HHI", 4, 4, 0x40) + b"\0" * 4088),
           ("EncryptedPackage", struct.pack("<Q", 4096) + b"\xA5" * 4088)]


def entry(name, kind, child, start, size):
    raw = name.encode("utf-16le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, 1) +
            struct.pack("<III", FREE, FREE if kind == 5 else (2 if child == 1 else FREE), child) +
            b"\0" * 36 + struct.pack("<IIxxxx", start, size))


# Sector 0 the FAT, sector 1 the directory, then the two streams.
fat = [FAT, END]
starts = []
for _, data in streams:
    first = len(fat)
    count = len(data) // SECTOR
    starts.append(first)
    fat += [first + i + 1 for i in range(count - 1)] + [END]
fat += [FREE] * (SECTOR // 4 - len(fat))
directory = (entry("Root Entry", 5, 1, END, 0) + entry(streams[0][0], 2, FREE, starts[0], len(streams[0][1])) +
             entry(streams[1][0], 2, FREE, starts[1], len(streams[1][1])) + b"\0" * 128)
# The first stream's entry is the root's child; the second its right sibling.
directory = directory[:128] + directory[128:128 + 68] + struct.pack("<I", FREE) + struct.pack("<I", 2) + \
    directory[128 + 76:]
header = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16 + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) +
          b"\0" * 10 + struct.pack("<IIIIIIII", 1, 1, 0, 4096, END, 0, END, 0) +
          struct.pack("<I", 0) + struct.pack("<I", FREE) * 108)
with open("encrypted_package.xlsx", "wb") as out:
    out.write(header + struct.pack("<%dI" % (SECTOR // 4), *fat) + directory + b"".join(d for _, d in streams))
