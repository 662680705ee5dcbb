# The background music: a cheerful 24-bar loop in C major at 120 BPM (48 s),
# rendered circularly so the end flows straight into the start without a seam.
import numpy as np

from audio import SR, env, mix, noise, normalise, partials, t_axis, triangle, write_mp3

BPM = 120
EIGHTH = SR * 60 // BPM // 2          # 11025 samples: every note lands on a whole sample
BAR = EIGHTH * 8
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Chords per bar (two names share a bar half and half).
CHORDS = ("C Am F G C Am Dm,G C "          # A
          "F G Em Am Dm G C,Am Dm,G "       # B
          "C Am F G C Am Dm,G C").split()   # A again, with a glockenspiel double
CHORD_TONES = {"C": "C E G", "Am": "A C E", "F": "F A C", "G": "G B D",
               "Dm": "D F A", "Em": "E G B"}

# Melody: (note, length in eighths); "r" is a rest. Eight eighths per bar.
TUNE_A = """G4 1 C5 1 E5 1 G5 1 E5 2 C5 2   A4 1 C5 1 E5 1 A5 1 G5 2 E5 2
            F5 2 E5 1 D5 1 C5 2 A4 2        B4 2 D5 1 G5 1 F5 2 D5 2
            E5 1 F5 1 G5 2 C6 2 G5 2        A5 1 G5 1 E5 2 C5 2 E5 2
            D5 2 F5 2 B4 2 D5 2             C5 4 r 2 G4 1 B4 1"""
TUNE_B = """A5 3 G5 1 F5 2 C5 2             B5 3 A5 1 G5 2 D5 2
            G5 2 E5 1 G5 1 B5 2 G5 2        A5 2 C6 2 B5 1 A5 1 E5 2
            F5 1 E5 1 D5 1 F5 1 A5 2 F5 2   G5 1 F5 1 D5 1 B4 1 D5 2 G5 2
            E5 2 G5 2 C6 2 A5 2             A5 2 F5 2 D5 1 E5 1 F5 1 B4 1"""


def freq(name):
    """Frequency of a note name such as 'C5' or 'A4'."""
    semis = NAMES[name[0]] + 12 * (int(name[-1]) + 1)
    return 440.0 * 2 ** ((semis - 69) / 12)


def parse(text):
    items = text.split()
    return [(items[i], int(items[i + 1])) for i in range(0, len(items), 2)]


def lead(f, n):
    """A mellow mallet-like voice: fundamental plus soft upper partials."""
    x = partials(f, n / SR, (1, 2, 3, 4.0), (1, 0.35, 0.12, 0.06), (0.45, 0.25, 0.15, 0.1))
    return x * env(n, 0.004, 0.03)


def glock(f, n):
    return partials(f * 2, n / SR, (1, 2.76, 5.4), (1, 0.3, 0.1), (0.3, 0.12, 0.05)) * env(n, 0.002, 0.03)


def bass(f, n):
    return triangle(f, n / SR) * env(n, 0.005, 0.04, decay=0.5)


def pluck_chord(names, n):
    """A short off-beat chord in the middle register."""
    x = np.zeros(n)
    for nm in names:
        x += partials(freq(nm + "4"), n / SR, (1, 2, 3), (1, 0.3, 0.1), (0.15, 0.08, 0.05))
    return x * env(n, 0.003, 0.02)


def kick(n=int(0.14 * SR)):
    t = t_axis(n / SR)
    ph = 2 * np.pi * np.cumsum(50 + 90 * np.exp(-t / 0.03)) / SR
    return np.sin(ph) * np.exp(-t / 0.05)


def hat(seed, n=int(0.04 * SR)):
    x = noise(n + 1, seed)
    return np.diff(x) * 0.5 * np.exp(-np.arange(n) / SR / 0.012)


def snare(seed, n=int(0.12 * SR)):
    t = np.arange(n) / SR
    x = np.diff(noise(n + 1, seed)) * 0.4 * np.exp(-t / 0.04)
    return x + 0.4 * np.sin(2 * np.pi * 190 * t) * np.exp(-t / 0.03)


def render():
    bars = len(CHORDS)
    length = bars * BAR
    buf = np.zeros(length + 2 * BAR)        # room for tails that wrap to the start
    # melody: A, B, A (the last A also doubled by a quiet glockenspiel)
    pos = 0
    for section, doubled in ((TUNE_A, False), (TUNE_B, False), (TUNE_A, True)):
        for name, eighths in parse(section):
            n = eighths * EIGHTH
            if name != "r":
                ring = n + EIGHTH               # let each note ring a little past its end
                mix(buf, 0.55 * lead(freq(name), ring), pos)
                if doubled:
                    mix(buf, 0.12 * glock(freq(name), ring), pos)
            pos += n
    assert pos == length, "melody must fill the loop exactly"
    # bass on quarters (root, fifth, octave, fifth) and off-beat chords
    for b, bar_chords in enumerate(CHORDS):
        halves = bar_chords.split(",")
        for q in range(4):
            ch = halves[0] if len(halves) == 1 or q < 2 else halves[1]
            tones = CHORD_TONES[ch].split()
            root = tones[0] + "2"
            note = [root, tones[2] + "2", tones[0] + "3", tones[2] + "2"][q]
            start = b * BAR + q * 2 * EIGHTH
            mix(buf, 0.5 * bass(freq(note), 2 * EIGHTH), start)
            mix(buf, 0.16 * pluck_chord(tones, EIGHTH), start + EIGHTH)
    # drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth
    for b in range(bars):
        for e in range(8):
            start = b * BAR + e * EIGHTH
            if e in (0, 4):
                mix(buf, 0.45 * kick(), start)
            if e in (2, 6):
                mix(buf, 0.22 * snare(1000 + b * 8 + e), start)
            mix(buf, (0.10 if e % 2 else 0.06) * hat(b * 8 + e), start)
    # wrap the tails that ran past the loop end back onto its start
    out = buf[:length].copy()
    out[:len(buf) - length] += buf[length:]
    # a 2.5 ms cosine taper at both ends: inaudible when the player loops
    # gaplessly, and it avoids a click if a decoder leaves a gap at the seam
    k = int(0.0025 * SR)
    ramp = 0.5 - 0.5 * np.cos(np.linspace(0, np.pi, k))
    out[:k] *= ramp
    out[-k:] *= ramp[::-1]
    return out


def write(path):
    x = normalise(render(), -1.5)
    write_mp3(x, path, bitrate=128)
