#!/usr/bin/python3
"""Reads a Qtractor session file and checks what it holds of Daruriv: the
values of the named parameters as Qtractor saved them, and for CLAP also the
plug-in's own state (Qtractor keeps it compressed, base64 in the session).
usage: check_session.py SESSION TYPE NAME=VALUE...
TYPE is Qtractor's: CLAP, LV2 or VST2. Exits 1 with a line for each
mismatch."""
import base64
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

NAMES = ["Tremolo Depth", "Tremolo Speed", "Stereo Panner", "Panner Speed", "Mix", "Sample Rate"]


def clap_state(plugin):
    """The six values of the CLAP state record, or None where there is none."""
    for config in plugin.iter("config"):
        if config.get("key") == "state":
            packed = base64.b64decode("".join(config.text.split()))
            record = zlib.decompress(packed[4:])  # after qCompress's length
            if len(record) != 32 or record[:4] != b"DRVS":
                return None
            version, *values = struct.unpack("<I5fi", record[4:])
            return dict(zip(NAMES, values)) if version == 1 else None
    return None


def main():
    session, kind, *wanted = sys.argv[1:]
    plugins = [p for p in ET.parse(session).iter("plugin") if p.get("type") == kind]
    if len(plugins) != 1:
        print(f"{len(plugins)} {kind} plug-ins in the session, not one")
        return 1
    plugin = plugins[0]
    saved = {p.get("name"): float(p.text) for p in plugin.iter("param")}
    state = clap_state(plugin) if kind == "CLAP" else None
    if kind == "CLAP" and state is None:
        print("no Daruriv state record in the session")
        return 1
    wrong = []
    for item in wanted:
        name, value = item.split("=")
        value = float(value)
        # Qtractor writes six significant digits.
        if name not in saved or abs(saved[name] - value) > 1e-5:
            wrong.append(f"parameter \"{name}\" saved as {saved.get(name)}, not {value}")
        if state is not None and abs(state[name] - value) > 1e-6:
            wrong.append(f"the state holds \"{name}\" as {state[name]}, not {value}")
    for line in wrong:
        print(line)
    return 1 if wrong else 0


sys.exit(main())
