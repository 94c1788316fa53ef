#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Draws the device and address icons of the Devices library into Devices/Images/.

Each icon is a 32x32 rounded tile in the colour of its family with a short label in a
3x5 pixel font, so that the images are our own and can be redrawn at any time:
    scripts/make-device-icons.py
"""
import os
import struct
import zlib

FONT = {
    'A': ['010', '101', '111', '101', '101'],
    'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'],
    'D': ['110', '101', '101', '101', '110'],
    'E': ['111', '100', '110', '100', '111'],
    'G': ['011', '100', '101', '101', '011'],
    'H': ['101', '101', '111', '101', '101'],
    'L': ['100', '100', '100', '100', '111'],
    'M': ['101', '111', '111', '101', '101'],
    'N': ['110', '101', '101', '101', '101'],
    'O': ['010', '101', '101', '101', '010'],
    'P': ['110', '101', '110', '100', '100'],
    'R': ['110', '101', '110', '101', '101'],
    'S': ['011', '100', '010', '001', '110'],
    'U': ['101', '101', '101', '101', '111'],
    'W': ['101', '101', '111', '111', '101'],
    'X': ['101', '101', '010', '101', '101'],
    'Y': ['101', '101', '010', '010', '010'],
    '1': ['010', '110', '010', '010', '111'],
    '4': ['101', '101', '111', '001', '001'],
    '9': ['111', '101', '111', '001', '111'],
    '?': ['111', '001', '010', '000', '010'],
    '#': ['101', '111', '101', '111', '101'],
}

GREEN, RED, PURPLE = (46, 160, 67), (200, 50, 50), (120, 70, 170)
YELLOW, BLUE, CYAN = (220, 170, 20), (40, 110, 200), (20, 150, 170)
ORANGE, GREY, TEAL = (230, 120, 30), (120, 120, 120), (30, 130, 110)

ICONS = {
    'yes': (GREEN, 'Y'), 'no': (RED, 'N'),
    'scenario': (PURPLE, 'SC'), 'dimmer': (YELLOW, 'D'), 'lights': (YELLOW, 'L'),
    'up_down': (BLUE, 'UD'), 'open_close': (BLUE, 'OC'),
    'ThermoAC': (CYAN, 'AC'), 'ThermoExternalProbe': (CYAN, 'EX'),
    'ThermoNotControlled': (CYAN, 'NC'), 'Thermo99Zone': (CYAN, '99'), 'Thermo4Zone': (CYAN, '4'),
    'EnergyElectricity': (ORANGE, 'E'), 'EnergyWater': (ORANGE, 'W'), 'EnergyGas': (ORANGE, 'G'),
    'EnergyDHW': (ORANGE, 'HW'), 'EnergyHeatingCooling': (ORANGE, 'HC'),
    'sensor': (TEAL, 'LS'), 'move_sensor': (TEAL, 'MS'), 'move_light_sensor': (TEAL, 'ML'),
    'SoundRadioSource': (RED, 'R'), 'SoundAux': (RED, 'AX'), 'SoundMultimediaSource': (RED, 'MM'),
    'SoundMonochannel': (RED, '1C'), 'SoundMultichannel': (RED, 'MC'),
    'document_plain_new': (GREY, '?'),
    'address_AMB': (GREY, 'AM'), 'address_GEN': (GREY, 'GN'), 'address_GR': (GREY, 'GR'),
    'address_value': (GREY, '#'), 'address_local_bus': (GREY, 'LB'),
    'address_private_riser': (GREY, 'PR'),
}

SIZE, SCALE = 32, 3


def pixels(colour, label):
    rgba = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for y in range(1, SIZE - 1):
        for x in range(1, SIZE - 1):
            # Rounded corners: drop the pixels outside a radius-4 arc.
            cx = min(max(x, 5), SIZE - 6)
            cy = min(max(y, 5), SIZE - 6)
            if (x - cx) ** 2 + (y - cy) ** 2 <= 16:
                rgba[y][x] = colour + (255,)
    width = len(label) * 3 * SCALE + (len(label) - 1) * SCALE
    left, top = (SIZE - width) // 2, (SIZE - 5 * SCALE) // 2
    for i, char in enumerate(label):
        for row, bits in enumerate(FONT[char]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    for dy in range(SCALE):
                        for dx in range(SCALE):
                            x = left + i * 4 * SCALE + col * SCALE + dx
                            rgba[top + row * SCALE + dy][x] = (255, 255, 255, 255)
    return rgba


def png(rgba):
    raw = b''.join(b'\0' + bytes(c for px in row for c in px) for row in rgba)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data
                + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header)
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Devices', 'Images')
    os.makedirs(folder, exist_ok=True)
    for name, (colour, label) in sorted(ICONS.items()):
        with open(os.path.join(folder, name + '.png'), 'wb') as out:
            out.write(png(pixels(colour, label)))
    with open(os.path.join(folder, '..', 'DevicesImages.qrc'), 'w') as qrc:
        qrc.write('<RCC>\n    <qresource prefix="/Images">\n')
        for name in sorted(ICONS):
            qrc.write(f'        <file alias="{name}.png">Images/{name}.png</file>\n')
        qrc.write('    </qresource>\n</RCC>\n')


if __name__ == '__main__':
    main()
