#!/usr/bin/python3
"""Writes the MP3 fixtures that the kit's sound tests play (tests/fixtures/sounds). Needs lame."""
import math
import struct
import subprocess
import tempfile
import wave
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "sounds"
RATE = 16000


def tone(name, seconds, hertz):
    frames = int(RATE * seconds)
    samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * hertz * i / RATE))) for i in range(frames))
    with tempfile.TemporaryDirectory() as scratch:
        wav = Path(scratch) / "tone.wav"
        with wave.open(str(wav), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(samples)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "16", "--resample", "16", str(wav), str(OUT / name)],
                       check=True)


OUT.mkdir(parents=True, exist_ok=True)
# Long enough to be still sounding while a test plays it over and over.
tone("tone.mp3", 5.0, 440)
# Short enough that a test can wait for its end or for a looped play to come round again.
tone("blip.mp3", 0.3, 880)
