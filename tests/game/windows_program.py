"""Small stand-ins for Windows programs in the tests: a PE image (MZ header,
PE header, one .rsrc section) with an optional icon or version resource,
and the icon and PNG formats needed to build and check icons."""
import struct
import zlib

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
SECTION_ADDRESS = 0x1000  # image address (RVA) of the resource section
SECTION_OFFSET = 0x200    # its place in the file


def icon_dib(rows: list) -> bytes:
    """A 32-bit icon image (DIB with doubled height and an AND mask) of
    `rows`, top row first, each a list of (r, g, b, a)."""
    height, width = len(rows), len(rows[0])
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask = b"\0" * (((width + 31) // 32) * 4 * height)
    return header + pixels + mask


def ico_file(dib: bytes, width: int, height: int) -> bytes:
    """An .ico file of one 32-bit image."""
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 0, 0, 1, 32, len(dib), 22) + dib


def _resource_section(icon: bytes, width: int, height: int) -> bytes:
    """Type, name and language directories for one RT_ICON (id 1) and one
    RT_GROUP_ICON (id 101) naming it, then their data entries and data."""
    def directory(entries):  # [(id, target)], targets already flagged
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries)) + b"".join(
            struct.pack("<II", i, t) for i, t in entries)

    sub = 0x80000000
    group = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", width, height, 0, 0, 1, 32, len(icon), 1)
    # Layout: root (16 + 2*8), 4 directories of one entry (24 each), 2 data entries (16 each), data.
    root_size, dir_size = 32, 24
    icon_names, icon_langs = root_size, root_size + dir_size
    group_names, group_langs = root_size + 2 * dir_size, root_size + 3 * dir_size
    icon_entry, group_entry = root_size + 4 * dir_size, root_size + 4 * dir_size + 16
    icon_data = group_entry + 16
    group_data = icon_data + len(icon)
    return (directory([(RT_ICON, sub | icon_names), (RT_GROUP_ICON, sub | group_names)])
            + directory([(1, sub | icon_langs)]) + directory([(0x804, icon_entry)])
            + directory([(101, sub | group_langs)]) + directory([(0x804, group_entry)])
            + struct.pack("<IIII", SECTION_ADDRESS + icon_data, len(icon), 0, 0)
            + struct.pack("<IIII", SECTION_ADDRESS + group_data, len(group), 0, 0)
            + icon + group)


def _version_node(key: str, value: bytes = b"", children=(), text=True) -> bytes:
    """One node of a version resource: lengths, type, key, value, children,
    each part aligned to 4 bytes."""
    head = (key + "\0").encode("utf-16-le")
    head += b"\0" * (-(6 + len(head)) % 4)
    body = value + b"\0" * (-len(value) % 4) + b"".join(children)
    value_length = len(value) // 2 if text else len(value)
    return struct.pack("<HHH", 6 + len(head) + len(body), value_length, 1 if text else 0) + head + body


def version_resource(product_name: str) -> bytes:
    """VS_VERSION_INFO with one string table holding the product name."""
    name = _version_node("ProductName", (product_name + "\0").encode("utf-16-le"))
    table = _version_node("080404b0", children=[_version_node("CompanyName", "某公司\0".encode("utf-16-le")), name])
    return _version_node("VS_VERSION_INFO", children=[_version_node("StringFileInfo", children=[table])], text=False)


def _version_section(data: bytes) -> bytes:
    """Type, name and language directories for one RT_VERSION (id 1)."""
    sub = 0x80000000
    def directory(entries):
        return struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries)) + b"".join(
            struct.pack("<II", i, t) for i, t in entries)
    names, langs, entry = 24, 48, 72
    return (directory([(RT_VERSION, sub | names)]) + directory([(1, sub | langs)]) + directory([(0x804, entry)])
            + struct.pack("<IIII", SECTION_ADDRESS + entry + 16, len(data), 0, 0) + data)


def pe_image(icon_rows=None, product_name=None) -> bytes:
    """A 32-bit PE image with one resource section holding the icon of
    `icon_rows` (see icon_dib) or a version resource naming the product,
    or an empty one."""
    section = b""
    if icon_rows:
        section = _resource_section(icon_dib(icon_rows), len(icon_rows[0]), len(icon_rows))
    elif product_name:
        section = _version_section(version_resource(product_name))
    section += b"\0" * (-len(section) % 0x200)
    dos = b"MZ" + b"\0" * 58 + struct.pack("<I", 0x40)
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 224, 0x102)
    optional = bytearray(224)
    struct.pack_into("<H", optional, 0, 0x10B)
    struct.pack_into("<I", optional, 92, 16)  # number of data directories
    if icon_rows or product_name:
        struct.pack_into("<II", optional, 96 + 16, SECTION_ADDRESS, len(section))
    section_header = struct.pack("<8sIIIIIIHHI", b".rsrc", len(section), SECTION_ADDRESS, len(section),
                                 SECTION_OFFSET, 0, 0, 0, 0, 0x40000040)
    headers = dos + coff + bytes(optional) + section_header
    return headers + b"\0" * (SECTION_OFFSET - len(headers)) + section


def read_png(data: bytes):
    """Width, height and RGBA rows of an 8-bit RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    assert (depth, colour) == (8, 6), "expected 8-bit RGBA"
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up, up_left = previous[x], previous[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + left) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + up) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else up_left)) & 0xFF
        rows.append([tuple(line[i:i + 4]) for i in range(0, stride, 4)])
        previous = line
    return width, height, rows
