#!/usr/bin/env python3
"""Writes the seed inputs of daruriv-fuzz into fuzz/corpus, in the input
format that module_fuzz.cpp decodes: one operation byte per call, then its
arguments (little-endian)."""
import os
import struct

REQUEST, SET, GET, PROCESS, RECREATE = 0, 6, 10, 12, 15
OP = dict(SetProgram=2, SetProgramName=4, GetProgramName=5, GetParamLabel=6, GetParamDisplay=7,
          GetParamName=8, SetSampleRate=10, SetBlockSize=11, MainsChanged=12,
          GetProgramNameIndexed=29, CanDo=51)


def request(opcode, index=0, value=0, opt=0, text=None, extra=0):
    b = bytes([REQUEST, (opcode + 1) % 82, index & 0xff, value & 0xff]) + struct.pack('<h', opt)
    if text is not None:  # text given to the plug-in: room beyond 24 bytes, then the bytes
        b += bytes([extra, len(text)]) + text
    return b


def set_parameter(index, unit=None, raw=None):
    if raw is not None:  # any float, out of range included
        return bytes([SET, 0, index, 0x80]) + struct.pack('<f', raw)
    return bytes([SET, 0, index, 0]) + struct.pack('<H', int(unit * 65535))


def get_parameter(index):
    return bytes([GET, 0, index])


def process(frames, in_place=False, quieter=0, seed=12345, negative=None):
    how = (8 if in_place else 0) | (quieter << 4)
    if negative is not None:  # a block of -negative frames
        return (bytes([PROCESS, how | 7]) + struct.pack('<H', 0) + bytes([negative]) +
                struct.pack('<I', seed))
    return bytes([PROCESS, how]) + struct.pack('<H', frames) + struct.pack('<I', seed)


def seeds():
    s = b''
    for p in range(10):
        s += request(OP['SetProgram'], value=p) + request(OP['GetProgramName'])
        for i in range(6):
            s += get_parameter(i) + request(OP['GetParamDisplay'], index=i)
        s += process(512, in_place=p % 2 == 1, seed=p + 1)
    yield 'programs', s

    s = request(OP['MainsChanged'], value=1)
    for i, v in enumerate([0.9, 0.6, 0.8, 0.4, 0.7]):
        s += set_parameter(i, v)
    s += set_parameter(5, 8 / 12)  # rate mode 8
    for n in (1, 3, 17, 2027, 4096):
        s += process(n, in_place=n % 2 == 0, seed=n)
    for i in range(7):
        for op in ('GetParamName', 'GetParamLabel', 'GetParamDisplay'):
            s += request(OP[op], index=i)
    s += request(OP['MainsChanged'], value=0) + process(300, quieter=15)
    yield 'automation', s

    s = request(OP['SetProgramName'], text=b'A' * 24) + request(OP['GetProgramName'])
    s += request(OP['SetProgram'], value=4) + request(OP['SetProgramName'], text=b'Init\0')
    s += request(OP['GetProgramName'])
    for i in range(-1, 11):
        s += request(OP['GetProgramNameIndexed'], index=i)
    s += request(OP['SetProgramName'], text=b'x' * 60, extra=39) + request(OP['GetProgramName'])
    s += request(OP['CanDo'], text=b'receiveVstMidiEvent')
    yield 'names', s

    s = b''
    for raw in (float('nan'), float('inf'), -99999992.0, -1e7, 1e30, 3e9, -0.5, 1.5):
        for i in range(6):
            s += set_parameter(i, raw=raw) + request(OP['GetParamDisplay'], index=i)
        s += process(700)
    s += bytes([RECREATE]) + set_parameter(1, 1.0) + set_parameter(3, 1.0) + process(2048)
    yield 'hostile', s

    s = b''
    for opcode in range(-1, 81):
        s += request(opcode, index=opcode % 3, value=1)
    for rate in (0, -1, 1, 8000, 32767, -32768):
        s += request(OP['SetSampleRate'], opt=rate)
    for size in (0, -1, -128, 127):
        s += request(OP['SetBlockSize'], value=size)
    yield 'requests', s + process(1000)

    yield 'blocks', (process(0) + process(0, negative=5) + process(4096) +
                     process(4096, in_place=True) + process(1) + bytes([RECREATE]) +
                     process(0, negative=255) + process(2))


if __name__ == '__main__':
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)
