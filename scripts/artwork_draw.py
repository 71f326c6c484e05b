"""Drawing helpers shared by scripts/make-artwork and scripts/make-standin-pictures.

Everything is drawn with Cairo and Pango from fonts that Debian ships: icon glyphs from Material
Icons and Fork Awesome (looked up by the glyph names of their style sheets), emoji from Noto Color
Emoji by code point, and text in the Noto CJK fonts. Font rendering options are fixed (grey
antialiasing, no hinting) so that the same fonts give the same bytes on every machine.
"""
import io
import math
import os
import re
import struct
import sys


def ensure_system_python():
    """The drawing libraries are Debian's (python3-cairo, python3-gi): when the interpreter that runs
    us lacks them (a pyenv or venv python first on PATH), run again under the system's python3."""
    try:
        import cairo  # noqa: F401
        import gi  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        sys.exit("the drawing needs python3-cairo and python3-gi-cairo (scripts/install-deps installs them)")


ensure_system_python()

import cairo  # noqa: E402
import gi  # noqa: E402

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

ICON_FONTS = {
    # key: (family as fontconfig knows it, style sheet that maps glyph names to code points, pattern)
    "mi": ("Material Icons", "/usr/share/fonts-material-design-icons-iconfont/css/material-design-icons.css",
           r"\.material-icons\.([a-z0-9_]+):before\s*\{\s*content:\s*\"\\([0-9a-fA-F]+)\""),
    "fa": ("forkawesome", "/usr/share/fonts-fork-awesome/css/fork-awesome.css", None),
}
FONT_FILES = [
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf",
    "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
    "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc",
]
EMOJI_FAMILY = "Noto Color Emoji"
SANS = "Noto Sans CJK SC"
SERIF = "Noto Serif CJK SC"


class DrawError(Exception):
    pass


_codepoints = {}


def codepoint(key, name):
    """The code point of a glyph name in one of the icon fonts ("mi:search", "fa:weixin")."""
    if key not in ICON_FONTS:
        raise DrawError(f"unknown icon font '{key}'")
    if key not in _codepoints:
        family, sheet, pattern = ICON_FONTS[key]
        table = {}
        with open(sheet, encoding="utf-8") as f:
            css = f.read()
        if pattern:
            for n, cp in re.findall(pattern, css):
                table[n] = int(cp, 16)
        else:
            # Fork Awesome: ".fa-a:before, .fa-b:before { content: "\f000"; }"
            for selectors, cp in re.findall(r"((?:\.fa-[a-z0-9-]+:before,?\s*)+)\{\s*content:\s*\"\\([0-9a-fA-F]+)\"", css):
                for n in re.findall(r"\.fa-([a-z0-9-]+):before", selectors):
                    table[n] = int(cp, 16)
        _codepoints[key] = table
    try:
        return _codepoints[key][name]
    except KeyError:
        raise DrawError(f"no glyph '{name}' in {ICON_FONTS[key][0]}") from None


def rgba(spec):
    """'#rrggbb', '#rrggbbaa' or 'none' as a Cairo colour tuple."""
    if spec in (None, "none"):
        return (0, 0, 0, 0)
    s = spec.lstrip("#")
    if len(s) not in (6, 8) or not re.fullmatch(r"[0-9a-fA-F]+", s):
        raise DrawError(f"bad colour '{spec}'")
    r, g, b = (int(s[i:i + 2], 16) / 255 for i in (0, 2, 4))
    a = int(s[6:8], 16) / 255 if len(s) == 8 else 1.0
    return (r, g, b, a)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


_font_options = cairo.FontOptions()
_font_options.set_antialias(cairo.ANTIALIAS_GRAY)
_font_options.set_hint_style(cairo.HINT_STYLE_NONE)
_font_options.set_hint_metrics(cairo.HINT_METRICS_OFF)


def layout(cr, text, family, px, weight=None):
    lay = PangoCairo.create_layout(cr)
    PangoCairo.context_set_font_options(lay.get_context(), _font_options)
    fd = Pango.FontDescription()
    fd.set_family(family)
    fd.set_absolute_size(max(1.0, px) * Pango.SCALE)
    if weight:
        fd.set_weight(weight)
    lay.set_font_description(fd)
    lay.set_text(text, -1)
    return lay


def checked_layout(cr, text, family, px, weight=None):
    """A layout whose every glyph comes from the font asked for: a missing glyph (which Pango would
    draw as a hex box) or a fallback to another font is an error, not a silent wrong picture."""
    lay = layout(cr, text, family, px, weight)
    if lay.get_unknown_glyphs_count():
        raise DrawError(f"'{text}' has glyphs missing from {family}")
    it = lay.get_iter()
    while True:
        run = it.get_run_readonly()
        if run is not None:
            used = run.item.analysis.font.describe().get_family()
            if used.lower() != family.lower():
                raise DrawError(f"'{text}' drawn from {used}, not {family}: is the font installed?")
        if not it.next_run():
            break
    return lay


def draw_centred(cr, lay, cx, cy):
    ink, _ = lay.get_extents()
    x = ink.x / Pango.SCALE + ink.width / Pango.SCALE / 2
    y = ink.y / Pango.SCALE + ink.height / Pango.SCALE / 2
    cr.move_to(cx - x, cy - y)
    PangoCairo.show_layout(cr, lay)


def ink_size(lay):
    ink, _ = lay.get_extents()
    return ink.width / Pango.SCALE, ink.height / Pango.SCALE


_probes = {}


def fitted(cr, text, family, box_w, box_h, weight=None, checked=True):
    """A layout of text scaled so that its ink fills box_w x box_h at most. The ink of a text at
    100 px is measured (and its glyphs checked) once and scaled from there."""
    key = (text, family, weight, checked)
    if key not in _probes:
        probe = (checked_layout if checked else layout)(cr, text, family, 100, weight)
        w, h = ink_size(probe)
        if w <= 0 or h <= 0:
            raise DrawError(f"'{text}' draws no ink in {family}")
        _probes[key] = (w, h)
    w, h = _probes[key]
    return layout(cr, text, family, 100 * min(box_w / w, box_h / h), weight)


def glyph(cr, icon, colour, cx, cy, size):
    """An icon glyph ("mi:search") centred at (cx, cy), its ink fitting a size x size square."""
    key, name = icon.split(":", 1)
    family = ICON_FONTS[key][0]
    lay = fitted(cr, chr(codepoint(key, name)), family, size, size)
    cr.set_source_rgba(*rgba(colour) if isinstance(colour, str) else colour)
    draw_centred(cr, lay, cx, cy)


def emoji(cr, code, cx, cy, size):
    """An emoji by code point ("1F600", or "1F44B-1F3FB" for a sequence) centred in a size square."""
    text = "".join(chr(int(c, 16)) for c in code.split("-"))
    lay = fitted(cr, text, EMOJI_FAMILY, size, size)
    draw_centred(cr, lay, cx, cy)


def text(cr, s, colour, cx, cy, box_w, box_h, family=SANS, weight=Pango.Weight.BOLD, max_px=None):
    """Text centred at (cx, cy), as large as fits box_w x box_h (and at most max_px)."""
    lay = fitted(cr, s, family, box_w, box_h, weight, checked=False)
    if max_px:
        px = lay.get_font_description().get_size() / Pango.SCALE
        if px > max_px:
            lay = layout(cr, s, family, max_px, weight)
    cr.set_source_rgba(*rgba(colour) if isinstance(colour, str) else colour)
    draw_centred(cr, lay, cx, cy)


def round_rect(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def star_path(cr, cx, cy, r_out, r_in=None, points=5):
    r_in = r_in if r_in is not None else r_out * 0.45
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / points
        (cr.move_to if i == 0 else cr.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    cr.close_path()


def surface(width_px, height_px):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, int(width_px), int(height_px))


def png_bytes(surf):
    out = io.BytesIO()
    surf.write_to_png(out)
    return out.getvalue()


def pixels_rgba(surf, background=(255, 255, 255)):
    """The surface's pixels as straight RGB rows laid over a background colour."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    rows = []
    br, bg, bb = background
    for y in range(h):
        row = bytearray()
        line = data[y * stride:y * stride + w * 4]
        for x in range(w):
            b, g, r, a = line[4 * x:4 * x + 4]  # premultiplied, native little-endian ARGB
            row += bytes((r + br * (255 - a) // 255, g + bg * (255 - a) // 255, b + bb * (255 - a) // 255))
        rows.append(bytes(row))
    return rows


# ---- GIF (palette from the frames' own colours, LZW compressed) -------------------------------

def _lzw(indices, min_bits=8):
    clear, end = 1 << min_bits, (1 << min_bits) + 1
    out, acc, nbits = bytearray(), 0, 0
    size = min_bits + 1

    def put(code):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    table = {(i,): i for i in range(clear)}
    nxt = end + 1
    put(clear)
    cur = ()
    for v in indices:
        cand = cur + (v,)
        if cand in table:
            cur = cand
            continue
        put(table[cur])
        if nxt < 4096:
            table[cand] = nxt
            if nxt == (1 << size) and size < 12:
                size += 1
            nxt += 1
        else:
            put(clear)
            table = {(i,): i for i in range(clear)}
            nxt, size = end + 1, min_bits + 1
        cur = (v,)
    if cur:
        put(table[cur])
    put(end)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def _clear_pixels(surf):
    """For each row of the surface, the indices of the pixels less than half covered."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    return [{x for x in range(w) if data[y * stride + 4 * x + 3] < 128} for y in range(h)]


def gif_bytes(frames, delay_cs, background=(255, 255, 255)):
    """An endlessly looping GIF of Cairo surfaces. A pixel less than half covered is transparent
    (each frame is cleared before the next is drawn), the rest is laid over a background colour.
    Colours are reduced to at most 256 by rounding to a grid that is fine enough for flat artwork."""
    w, h = frames[0].get_width(), frames[0].get_height()
    palette, lookup, bodies = [], {}, []
    step = 1
    frame_rows = [pixels_rgba(f, background) for f in frames]
    frame_clear = [_clear_pixels(f) for f in frames]

    def key(rows, clear, y, i):
        if i // 3 in clear[y]:
            return None  # the transparent entry
        return tuple(min(255, (v + step // 2) // step * step) for v in rows[y][i:i + 3])

    while True:
        palette, lookup, ok = [], {}, True
        for rows, clear in zip(frame_rows, frame_clear):
            for y, row in enumerate(rows):
                for i in range(0, len(row), 3):
                    c = key(rows, clear, y, i)
                    if c not in lookup:
                        lookup[c] = len(palette)
                        palette.append(c)
                        if len(palette) > 256:
                            ok = False
                            break
                if not ok:
                    break
            if not ok:
                break
        if ok:
            break
        step *= 2
    for rows, clear in zip(frame_rows, frame_clear):
        idx = []
        for y, row in enumerate(rows):
            for i in range(0, len(row), 3):
                idx.append(lookup[key(rows, clear, y, i)])
        bodies.append(_lzw(idx))
    pal = bytearray()
    for c in palette:
        pal += bytes(c if c is not None else background)
    pal += bytes(3 * (256 - len(palette)))
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0) + pal)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for body in bodies:
        if None in lookup:  # restore to the background after the frame; a transparent index
            data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, lookup[None], 0)
        else:
            data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0, delay_cs, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x08"
        for i in range(0, len(body), 255):
            part = body[i:i + 255]
            data += bytes((len(part),)) + part
        data += b"\x00"
    return bytes(data + b"\x3B")
