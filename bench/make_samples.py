#!/usr/bin/env python3
"""Writes small sample files of common types into a directory, one per line of SAMPLES.

Each file carries the signature bytes its type is recognised by (or just the name where a
name is all the type has), so that both the name rules and content sniffing are exercised.
Usage: make_samples.py DIR
"""

import gzip
import io
import os
import sys
import tarfile
import zipfile

PDF = (b"%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
       b"2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n")
PNG = b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00\x00\x00"
JPEG = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9"
GIF = b"GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00;"
WEBP = b"RIFF\x1a\x00\x00\x00WEBPVP8 \x0e\x00\x00\x00" + bytes(14)
BMP = b"BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00" + bytes(40)
TIFF = b"II*\x00\x08\x00\x00\x00" + bytes(16)
MP3 = b"ID3\x03\x00\x00\x00\x00\x00\x00" + b"\xff\xfb\x90\x00" + bytes(60)
OGG = b"OggS\x00\x02" + bytes(22) + b"\x01vorbis" + bytes(30)
FLAC = b"fLaC\x00\x00\x00\x22" + bytes(34)
WAV = b"RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00" + bytes(16)
MP4 = b"\x00\x00\x00\x18ftypmp42\x00\x00\x00\x00mp42isom" + bytes(16)
MKV = b"\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\xf7\x81\x01\x42\xf2\x81\x04\x42\xf3\x81\x08" \
      b"\x42\x82\x88matroska\x42\x87\x81\x04\x42\x85\x81\x02"
WEBM = MKV.replace(b"\x42\x82\x88matroska", b"\x42\x82\x84webm")
AVI = b"RIFF\x24\x00\x00\x00AVI LIST" + bytes(20)
SEVEN_ZIP = b"7z\xbc\xaf\x27\x1c\x00\x04" + bytes(24)
ELF = b"\x7fELF\x02\x01\x01\x00" + bytes(8) + b"\x02\x00\x3e\x00" + bytes(44)
SVG = (b'<?xml version="1.0" encoding="UTF-8"?>\n'
       b'<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>\n')
HTML = b"<!DOCTYPE html>\n<html><head><title>t</title></head><body>hello</body></html>\n"
XML = b'<?xml version="1.0"?>\n<root><item>1</item></root>\n'
DESKTOP = b"[Desktop Entry]\nType=Application\nName=Sample\nExec=sample\n"
RTF = b"{\\rtf1\\ansi Hello}\n"
PS = b"%!PS-Adobe-3.0\n%%EndComments\nshowpage\n"


def zip_bytes(members, mimetype=None):
    """A zip archive; an OpenDocument one stores its mimetype member first, uncompressed."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        if mimetype is not None:
            archive.writestr(zipfile.ZipInfo("mimetype"), mimetype, zipfile.ZIP_STORED)
        for name, data in members:
            archive.writestr(name, data, zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def tar_bytes(compress):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w") as archive:
        data = b"hello\n"
        info = tarfile.TarInfo("hello.txt")
        info.size = len(data)
        info.mtime = 0
        archive.addfile(info, io.BytesIO(data))
    raw = buffer.getvalue()
    return gzip.compress(raw, mtime=0) if compress else raw


OOXML_TYPES = b'<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>'

# (file name, bytes); a name ending in "/" is a directory.
SAMPLES = [
    ("notes.txt", b"Just some plain text.\n"),
    ("hello.c", b"#include <stdio.h>\nint main(void) { return 0; }\n"),
    ("hello.cpp", b"#include <iostream>\nint main() { return 0; }\n"),
    ("header.h", b"#pragma once\nint f(void);\n"),
    ("script.py", b"#!/usr/bin/env python3\nprint('hi')\n"),
    ("script.sh", b"#!/bin/sh\necho hi\n"),
    ("page.html", HTML),
    ("data.xml", XML),
    ("data.json", b'{"a": 1}\n'),
    ("table.csv", b"a,b\n1,2\n"),
    ("readme.md", b"# Title\n\nText.\n"),
    ("style.css", b"body { color: red; }\n"),
    ("app.js", b"console.log('hi');\n"),
    ("config.yaml", b"a: 1\n"),
    ("paper.tex", b"\\documentclass{article}\n\\begin{document}x\\end{document}\n"),
    ("server.log", b"2024-01-01 started\n"),
    ("document.pdf", PDF),
    ("letter.rtf", RTF),
    ("print.ps", PS),
    ("picture.png", PNG),
    ("photo.jpg", JPEG),
    ("anim.gif", GIF),
    ("drawing.svg", SVG),
    ("image.webp", WEBP),
    ("bitmap.bmp", BMP),
    ("scan.tiff", TIFF),
    ("song.mp3", MP3),
    ("song.ogg", OGG),
    ("song.flac", FLAC),
    ("sound.wav", WAV),
    ("movie.mp4", MP4),
    ("movie.mkv", MKV),
    ("clip.webm", WEBM),
    ("clip.avi", AVI),
    ("archive.zip", zip_bytes([("hello.txt", b"hello\n")])),
    ("archive.tar.gz", tar_bytes(compress=True)),
    ("archive.tar", tar_bytes(compress=False)),
    ("archive.7z", SEVEN_ZIP),
    ("text.odt", zip_bytes([("content.xml", XML)], b"application/vnd.oasis.opendocument.text")),
    ("sheet.ods", zip_bytes([("content.xml", XML)],
                            b"application/vnd.oasis.opendocument.spreadsheet")),
    ("report.docx", zip_bytes([("[Content_Types].xml", OOXML_TYPES),
                               ("word/document.xml", XML)])),
    ("book.xlsx", zip_bytes([("[Content_Types].xml", OOXML_TYPES), ("xl/workbook.xml", XML)])),
    ("launcher.desktop", DESKTOP),
    ("folder/", None),
    ("empty.txt", b""),
    ("README", b"This file has no extension and holds plain text.\n"),
    ("Makefile", b"all:\n\techo hi\n"),
    ("pdf-no-extension", PDF),
    ("png-no-extension", PNG),
    ("script-no-extension", b"#!/bin/sh\necho hi\n"),
    ("zip-no-extension", zip_bytes([("hello.txt", b"hello\n")])),
    ("elf-no-extension", ELF),
    ("desktop-no-extension", DESKTOP),
    ("misnamed-png.txt", PNG),
]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_samples.py DIR")
    root = sys.argv[1]
    os.makedirs(root, exist_ok=True)
    for name, data in SAMPLES:
        path = os.path.join(root, name)
        if name.endswith("/"):
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as out:
                out.write(data)
        print(path.rstrip("/"))


if __name__ == "__main__":
    main()
